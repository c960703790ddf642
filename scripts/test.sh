#!/usr/bin/env bash
# Sets everything up and runs the whole test suite: the normal build with the web
# page (tested in headless Chromium), then the same suite under AddressSanitizer +
# UndefinedBehaviorSanitizer, then the threaded and end-to-end tests under
# ThreadSanitizer, a short run of every fuzz target, then the Windows build under
# Wine. The normal build is also packaged and the package checked
# (scripts/package_check.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh libclang-rt-14-dev xvfb openbox xdotool imagemagick x11-utils pulseaudio \
  pulseaudio-utils dbus-daemon dbus-bin playerctl
jobs=$(nproc)

scripts/build.sh build
# A build with nothing changed makes nothing.
if cmake --build build | grep -v "Built target"; then
  echo "test: a second build of build/ with nothing changed made the steps above" >&2
  exit 1
fi
scripts/build-web.sh
ctest --test-dir build --output-on-failure -j "$jobs"
scripts/package_check.sh build

scripts/build.sh build/asan -DVOLMIRA_SANITIZE=ON -DVOLMIRA_BENCH=OFF
# The desktop program would report its never-freed start-up objects as leaks.
ctest --test-dir build/asan --output-on-failure -j "$jobs" -LE e2e

scripts/build.sh build/tsan -DVOLMIRA_TSAN=ON -DVOLMIRA_BENCH=OFF
ctest --test-dir build/tsan --output-on-failure -j "$jobs" -L "threads|e2e"

# The libFuzzer targets, VOLMIRA_FUZZ_SECONDS (30) each, side by side.
CC=clang CXX=clang++ scripts/build.sh build/fuzz -DVOLMIRA_FUZZ=ON -DVOLMIRA_SDL=OFF \
  -DVOLMIRA_BENCH=OFF
ctest --test-dir build/fuzz --output-on-failure -j "$jobs" -L fuzz

# The Windows build: its unit tests under Wine, its headless tools against Linux's, and
# the program itself on a virtual display with and without a sound server.
scripts/build-windows.sh
ctest --test-dir build/windows --output-on-failure -j "$jobs"
scripts/wine_check.sh
scripts/wine_desktop_check.sh
scripts/wine_sound_returns_check.sh
