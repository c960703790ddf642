#!/usr/bin/env bash
# Builds the music disk as a static web page into build/web/: index.html,
# volmira.js and volmira.wasm, for any web server to host.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh emscripten
# emscripten's optimizer loads Debian's acorn, which a Node.js from elsewhere does not
# look for.
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs
emcmake cmake -S . -B build/web-cmake -DCMAKE_BUILD_TYPE=Release -DVOLMIRA_SDL=OFF -DVOLMIRA_BENCH=OFF \
  -DVOLMIRA_WEB_DIR="$PWD/build/web" >/dev/null
cmake --build build/web-cmake -j "$(nproc)"
