#!/usr/bin/env bash
# Sets everything up and runs the whole test suite: the normal build, then the
# same suite under AddressSanitizer + UndefinedBehaviorSanitizer, then the
# threaded tests under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs=$(nproc)

scripts/build.sh build
ctest --test-dir build --output-on-failure -j "$jobs"

scripts/build.sh build/asan -DVOLMIRA_SANITIZE=ON -DVOLMIRA_BENCH=OFF
ctest --test-dir build/asan --output-on-failure -j "$jobs"

scripts/build.sh build/tsan -DVOLMIRA_TSAN=ON -DVOLMIRA_BENCH=OFF
ctest --test-dir build/tsan --output-on-failure -j "$jobs" -L threads
