#!/usr/bin/env bash
# Every deployment type plays: in a fresh runtime tree staged as the build
# stages it, a project made by the engine's own operations is deployed as
# each type, and the player of each deployment, started with "-game" in its
# own prebuilt folder with the settings the deployment gave it, runs the
# project's flow (its line in the log) and ends by itself with code 0.
# Arguments: velmoran, resgen, make_game_project, deploy_project, the folder
# of the generated plugins.cfg, the icon licence, output folder, manifests...
set -u
exe=$1 resgen=$2 maker=$3 deployer=$4 generated=$5 licence=$6 out=$7
shift 7
src=$(cd "$(dirname "$0")/../../runtime" && pwd)
rm -rf "$out"
"$resgen" "$out" "$@" > /dev/null || exit 1
cmake -DROOT="$out" -DEXE="$exe" -DSRC="$src" -DGENERATED="$generated" -DICON_LICENCE="$licence" \
  -P "$src/stage.cmake" || exit 1
export SDL_AUDIODRIVER=dummy GDK_BACKEND=x11 NO_AT_BRIDGE=1 LIBGL_ALWAYS_SOFTWARE=1

fresh=$'str_current_project=NULL\nstr_current_grphics_renderer=Ogre1'
for build in Windows_x86 Windows_x86_u Windows_x86_Ed Windows_x86_Ed_u; do
  if [ "$(cat "$out/Buildings/$build/Engine.initiation")" != "$fresh" ]; then
    echo "$build: the staged Engine.initiation is not the fresh one"; exit 1
  fi
done

cd "$out/Buildings/Windows_x86_Ed" || exit 1
"$maker" Ogre1 > "$out/maker.log" 2>&1 || { cat "$out/maker.log"; exit 1; }
failed=0
while read -r type build; do
  target=$("$deployer" Demo "$type" 2> "$out/deploy.log" | tail -n 1)
  if [ -z "$target" ] || [ ! -d "$target" ]; then
    echo "$type: not deployed"; cat "$out/deploy.log"; failed=1; continue
  fi
  player=$target/Buildings/$build
  # The deployment names its project in its player's own settings, which are
  # otherwise the fresh ones.
  if [ "$(cat "$player/Engine.initiation")" != "${fresh/=NULL/=Demo}" ]; then
    echo "$type: the deployed Engine.initiation does not name the project"; cat "$player/Engine.initiation"
    failed=1; continue
  fi
  (cd "$player" && timeout 60 xvfb-run -a -s "-screen 0 1280x1024x24" ./velmoran -game > game.log 2>&1)
  rc=$?
  if [ $rc -ne 0 ] || ! grep -q "\] The flow says hello$" "$player/game.log"; then
    echo "$type: the deployed player ended with $rc"; cat "$player/game.log"; failed=1; continue
  fi
  echo "$type: deployed and played"
done <<'TYPES'
Windows_X86_Standalone_Game Windows_x86
Windows_X86_Portable_Game Windows_x86_u
Windows_X86_Standalone_Editor Windows_x86_Ed
Windows_X86_Portable_Editor Windows_x86_Ed_u
TYPES
exit $failed
