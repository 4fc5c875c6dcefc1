#!/usr/bin/env bash
# CPU of the idle editor and of its X server, measured by hand (never by CTest).
# Starts an Xvfb of its own, opens the editor on a project "Demo" made by the
# engine's own operations, and reads both processes' CPU time from /proc over
# a window of seconds, with the pointer outside the editor and over its
# perspective view. Run it for two builds side by side to compare them.
#
# Usage: benchmarks/idle_cpu.sh BUILD_DIR DISPLAY_NUMBER [RENDERER] [SECONDS] [MAKER]
#   BUILD_DIR       a build folder with its staged runtime tree (build/runtime)
#   DISPLAY_NUMBER  a free X display number for the Xvfb this script starts
#   RENDERER        "wxOpenGL" (the default), "Ogre1" or "wxTextCtrl"
#   SECONDS         the measuring window (10)
#   MAKER           the make_game_project program (BUILD_DIR/tests/make_game_project)
set -u
build=$(cd "$1" && pwd)
display=:$2
renderer=${3:-wxOpenGL}
seconds=${4:-10}
maker=${5:-$build/tests/make_game_project}
work=$build/runtime/Buildings/Windows_x86_Ed
[ -x "$work/velmoran" ] || { echo "no $work/velmoran"; exit 1; }
[ -x "$maker" ] || { echo "no $maker"; exit 1; }

ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

Xvfb "$display" -screen 0 1280x1024x24 > /dev/null 2>&1 &
xvfb=$!
editor=
finish() {
  [ -n "$editor" ] && kill "$editor" 2> /dev/null
  kill "$xvfb" 2> /dev/null
  wait 2> /dev/null
}
trap finish EXIT
sleep 1
export DISPLAY=$display SDL_AUDIODRIVER=dummy GDK_BACKEND=x11 NO_AT_BRIDGE=1 LIBGL_ALWAYS_SOFTWARE=1

cd "$work" || exit 1
rm -rf ../../Projects/Demo
"$maker" "$renderer" > /dev/null 2>&1 || { echo "the project could not be made"; exit 1; }
./velmoran -editor > idle_cpu.log 2>&1 &
editor=$!
for _ in $(seq 1 150); do
  window=$(xdotool search --name '^Axon \( Project: Demo \)$' 2> /dev/null | head -1)
  [ -n "$window" ] && break
  sleep 0.2
done
[ -n "$window" ] || { echo "no editor window"; cat idle_cpu.log; exit 1; }
sleep 3  # start-up's last paints

measure() {
  local e0 x0 e1 x1
  e0=$(cpu_ticks "$editor") x0=$(cpu_ticks "$xvfb")
  sleep "$seconds"
  e1=$(cpu_ticks "$editor") x1=$(cpu_ticks "$xvfb")
  awk -v e=$((e1 - e0)) -v x=$((x1 - x0)) -v t="$ticks" -v s="$seconds" -v what="$1" \
    'BEGIN { printf "%-28s editor %5.1f %%   X server %5.1f %%\n", what, 100 * e / t / s, 100 * x / t / s }'
}

echo "renderer $renderer, $seconds s, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
xdotool mousemove 1270 1010
measure "pointer outside the editor"
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
measure "pointer over the views"
