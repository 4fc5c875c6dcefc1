#!/usr/bin/env bash
# Measures, under Xvfb, the time from starting "velmoran -editor" with the
# "Ogre1" renderer to the main frame "Axon ( Project: NULL )" being shown.
# Run by hand after a build: scripts/bench-editor-start.sh [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "${BUILD_DIR:-build}/runtime/." "$work/"
cd "$work/Buildings/Windows_x86_Ed"
rm -rf ../../Projects/*
printf 'str_current_project=NULL\nstr_current_grphics_renderer=Ogre1\n' > Engine.initiation
cat > measure.sh <<'INNER'
start=$(date +%s%N)
SDL_AUDIODRIVER=dummy ./velmoran -editor > /dev/null 2>&1 &
pid=$!
until xdotool search --onlyvisible --name '^Axon \( Project: NULL \)$' > /dev/null 2>&1; do sleep 0.01; done
end=$(date +%s%N)
kill $pid; wait $pid 2>/dev/null || true
echo $(( (end - start) / 1000000 ))
INNER
total=0
for i in $(seq 1 "$runs"); do
  ms=$(xvfb-run -a -s "-screen 0 1280x1024x24" bash measure.sh)
  echo "run $i: ${ms} ms"
  total=$((total + ms))
done
echo "mean: $((total / runs)) ms to the shown main frame"
