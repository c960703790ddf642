#!/usr/bin/env bash
# Sets everything up, builds and starts the music disk.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh build
if [ ! -x build/volmira ]; then
  echo "build/volmira was not built: the desktop program needs SDL2 (libsdl2-dev) and VOLMIRA_SDL on." >&2
  exit 1
fi
exec build/volmira
