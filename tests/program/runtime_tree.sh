# Sourced by the program tests: makes a fresh runtime tree in the output
# folder with the program, OGRE's plug-in list and configuration, and goes
# into its editor folder ($work).
# Arguments: velmoran, resgen, plugins.cfg, output folder, manifests...
make_runtime_tree() {
  local exe=$1 resgen=$2 plugins=$3 out=$4
  shift 4
  rm -rf "$out"
  "$resgen" "$out" "$@" || exit 1
  work=$out/Buildings/Windows_x86_Ed
  cp "$exe" "$work/velmoran"
  cp "$plugins" "$work/Configurations/plugins.cfg" || exit 1
  local src
  src=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../runtime/Configurations" && pwd)
  cp "$src/ogre.cfg" "$src/resources_d.cfg" "$work/Configurations/"
  cd "$work" || exit 1
}
