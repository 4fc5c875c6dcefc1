#!/usr/bin/env bash
# Installs what is missing, builds the program and its runtime tree (not the
# tests), and runs the program from its staged working folder:
# "scripts/run.sh -editor", "scripts/run.sh -game", or with no argument the
# engine core alone. JOBS sets the number of build jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/build.sh runtime
cd "${BUILD_DIR:-build}/runtime/Buildings/Windows_x86_Ed"
exec ./velmoran "$@"
