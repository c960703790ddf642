#!/usr/bin/env bash
# Installs what the disk needs, builds it and starts it: scripts/run.sh [ARGUMENTS...]
# A build/ that the tests configured is kept as it is; a new one holds only the
# programs a user runs, without the test and developer libraries.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --disk
[ -f build/CMakeCache.txt ] || cmake -S . -B build -DVOLMIRA_DEVELOPER=OFF >/dev/null
cmake --build build --target volmira -j "$(nproc)"
exec build/volmira "$@"
