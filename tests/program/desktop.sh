#!/usr/bin/env bash
# The editor on a desktop: under Xvfb with a window manager (openbox), which
# frames the window and tells its frame size, the editor starts at its first
# 640 x 480 frame, is made larger, runs a simulation and is made small again
# with each renderer, and GTK says nothing on the way (no critical, no
# warning, no pixman line).
# G_DEBUG=fatal-criticals ends the program at the first critical.
# Arguments: velmoran, resgen, make_game_project, plugins.cfg, output folder,
# manifests...
set -u
maker=$3
. "$(dirname "$0")/runtime_tree.sh"
make_runtime_tree "$1" "$2" "$4" "$5" "${@:6}"
command -v openbox > /dev/null || { echo "openbox is not installed (scripts/install-deps.sh)"; exit 1; }

cat > desktop-session.sh <<'INNER'
renderer=$1
# Waits, at most about 30 s, until the command given holds: a loaded machine
# may take many times longer than an idle one.
until_true() {
  for _ in $(seq 1 150); do
    "$@" && return 0
    kill -0 $pid 2> /dev/null || return 1
    sleep 0.2
  done
  return 1
}
size_is() { xdotool getwindowgeometry --shell "$window" 2> /dev/null | grep -qx "WIDTH=$1" &&
            xdotool getwindowgeometry --shell "$window" 2> /dev/null | grep -qx "HEIGHT=$2"; }
ready=$PWD/wm-ready
rm -f "$ready"
# Openbox runs its start-up command once it manages the screen.
openbox --startup "touch $ready" > openbox.log 2>&1 &
wm=$!
pid=$wm
until_true test -e "$ready" || { echo "openbox did not start ($renderer)"; kill $wm 2> /dev/null; exit 1; }
G_DEBUG=fatal-criticals ./velmoran -editor > editor.log 2>&1 &
pid=$!
finish() { kill $pid 2> /dev/null; wait $pid 2> /dev/null; kill $wm 2> /dev/null; }
window=
editor_up() {
  window=$(xdotool search --name '^Axon \( Project: Demo \)$' 2> /dev/null | head -1)
  [ -n "$window" ] && grep -q "Editor: was successfully initialized" editor.log
}
until_true editor_up || { echo "no editor window ($renderer)"; finish; exit 1; }
xdotool windowsize "$window" 1200 950
until_true size_is 1200 950 || { echo "the editor did not grow ($renderer)"; finish; exit 1; }
# The Simulation tool, then Stop, on the frame's tool bar.
xdotool mousemove --window "$window" 276 45 click 1
until_true grep -q "editor simulation was started" editor.log || { echo "no simulation ($renderer)"; finish; exit 1; }
xdotool mousemove --window "$window" 322 45 click 1
until_true grep -q "editor simulation was stopped" editor.log ||
  { echo "the simulation did not stop ($renderer)"; finish; exit 1; }
# Small, with the project's packages in SkriLink's tree.
xdotool windowsize "$window" 800 600
until_true size_is 800 600 || { echo "the editor did not shrink ($renderer)"; finish; exit 1; }
sleep 1
alive=1
kill -0 $pid 2> /dev/null || alive=0
finish
[ $alive -eq 1 ] || { echo "the editor ended ($renderer)"; exit 1; }
INNER

status=0
for renderer in Ogre1 wxOpenGL wxTextCtrl; do
  rm -rf ../../Projects/Demo
  "$maker" "$renderer" > maker.log 2>&1 || { cat maker.log; exit 1; }
  export SDL_AUDIODRIVER=dummy GDK_BACKEND=x11 NO_AT_BRIDGE=1 LIBGL_ALWAYS_SOFTWARE=1
  if ! xvfb-run -a -s "-screen 0 1280x1024x24" bash desktop-session.sh "$renderer"; then
    status=1
  fi
  if grep -E "Gtk-CRITICAL|Gtk-WARNING|pixman" editor.log; then
    echo "GTK spoke with $renderer"
    status=1
  fi
done
[ $status -eq 0 ] && echo "the editor started, grew and simulated quietly under a window manager"
exit $status
