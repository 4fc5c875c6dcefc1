#!/usr/bin/env bash
# The real program in a fresh runtime tree under Xvfb:
#  - the editor ("Ogre1") opens its window "Axon ( Project: NULL )";
#  - a project made by the engine's own operations plays with "-game": its
#    flow logs its line and ends the game by itself with code 0.
# Arguments: velmoran, resgen, make_game_project, plugins.cfg, output folder,
# manifests...
set -u
maker=$3
. "$(dirname "$0")/runtime_tree.sh"
make_runtime_tree "$1" "$2" "$4" "$5" "${@:6}"
export SDL_AUDIODRIVER=dummy GDK_BACKEND=x11 NO_AT_BRIDGE=1 LIBGL_ALWAYS_SOFTWARE=1

printf 'str_current_project=NULL\nstr_current_grphics_renderer=Ogre1\n' > Engine.initiation
cat > editor.sh <<'INNER'
./velmoran -editor > editor.log 2>&1 &
pid=$!
for i in $(seq 1 100); do
  if xdotool search --name '^Axon \( Project: NULL \)$' > /dev/null 2>&1 &&
     grep -q "Velmoran Game Engine Editor: was successfully initialized" editor.log; then
    kill $pid; wait $pid 2>/dev/null; exit 0
  fi
  if ! kill -0 $pid 2>/dev/null; then echo "the editor ended early"; exit 1; fi
  sleep 0.2
done
echo "no window 'Axon ( Project: NULL )'"; kill $pid; exit 1
INNER
if ! xvfb-run -a -s "-screen 0 1280x1024x24" bash editor.sh; then
  cat editor.log; exit 1
fi

for renderer in wxTextCtrl Ogre1; do
  rm -rf ../../Projects/Demo
  "$maker" "$renderer" > maker.log 2>&1 || { cat maker.log; exit 1; }
  timeout 60 xvfb-run -a -s "-screen 0 1280x1024x24" ./velmoran -game > game.log 2>&1
  rc=$?
  if [ $rc -ne 0 ]; then echo "the game ($renderer) ended with $rc"; cat game.log; exit 1; fi
  grep -q "\] The flow says hello$" game.log || { echo "no flow line ($renderer)"; cat game.log; exit 1; }
  grep -q "\] Velmoran Game: was successfully initialized$" game.log || { cat game.log; exit 1; }
done
echo "the editor opened and the game played"
