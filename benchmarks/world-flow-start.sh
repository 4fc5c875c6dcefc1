#!/usr/bin/env bash
# Start-up of the player on a project whose world flow has many nodes: wall
# time and peak memory (/usr/bin/time -v) of "velmoran -game", from start to
# the flow ending the game by itself, for two builds side by side on the
# same project. Run by hand after both builds:
#   benchmarks/world-flow-start.sh <before build folder> <after build folder> [nodes] [runs] [edited]
# The project is made by the second build's tests/make_game_project; with
# "edited" its nodes are made as the editor makes them, with a user's values.
# XVFB_SERVER_NUMBER, when set, is the display the games run on (else the
# first free one).
set -euo pipefail
before=$(cd "$1" && pwd) after=$(cd "$2" && pwd)
nodes=${3:-10000} runs=${4:-5} made=${5:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for side in before after; do
  build=${!side}
  mkdir -p "$work/$side"
  cp -r "$build/runtime/." "$work/$side/"
  rm -rf "$work/$side/Projects/"*
done
ed=Buildings/Windows_x86_Ed
(cd "$work/after/$ed" && "$after/tests/make_game_project" wxTextCtrl "$nodes" $made > /dev/null)
cp -r "$work/after/Projects/Demo" "$work/before/Projects/"
cp "$work/after/$ed/Engine.initiation" "$work/before/$ed/Engine.initiation"
flow=$(unzip -Z1 "$work/after/Projects/Demo/Application/Application.vpk" | grep 'v_world.v_flow$')
echo "world flow: $nodes extra nodes${made:+ ($made)}, $(unzip -p "$work/after/Projects/Demo/Application/Application.vpk" "$flow" | wc -c) bytes, package $(stat -c %s "$work/after/Projects/Demo/Application/Application.vpk") bytes"
grep 'model name' /proc/cpuinfo | head -1
uptime
server=(-a)
if [ -n "${XVFB_SERVER_NUMBER:-}" ]; then server=(-n "$XVFB_SERVER_NUMBER"); fi
export SDL_AUDIODRIVER=dummy GDK_BACKEND=x11 NO_AT_BRIDGE=1 LIBGL_ALWAYS_SOFTWARE=1
for i in $(seq 1 "$runs"); do
  for side in before after; do
    cd "$work/$side/$ed"
    # The server of the run before may not have left its display yet.
    for _ in $(seq 1 50); do [ -e "/tmp/.X${XVFB_SERVER_NUMBER:-}-lock" ] && sleep 0.2; done
    xvfb-run "${server[@]}" -s "-screen 0 1280x1024x24" /usr/bin/time -v -o time.txt ./velmoran -game > game.log 2>&1
    grep -q "The flow says hello" game.log || { echo "$side: the flow did not run"; exit 1; }
    wall=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' time.txt)
    rss=$(sed -n 's/.*Maximum resident set size (kbytes): //p' time.txt)
    echo "run $i $side: wall $wall, max RSS $rss kB"
  done
done
