#!/usr/bin/env bash
# Configures and builds one configuration, with its tests and developer tools unless
# the options say otherwise: scripts/build.sh DIR [cmake options...]
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$1
shift
# What such a build needs (a developer build: its tests and tools too).
scripts/setup.sh >&2
# Set each time, since scripts/run.sh may have configured build/ without them.
cmake -S . -B "$dir" -DVOLMIRA_DEVELOPER=ON "$@" >/dev/null
cmake --build "$dir" -j "$(nproc)"
