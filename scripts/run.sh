#!/usr/bin/env bash
# Sets everything up, builds and starts the music disk.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh build
if [ ! -x build/volmira ]; then
  echo "The music disk's window is not built yet: only the sound and tools exist so far." >&2
  exit 1
fi
exec build/volmira
