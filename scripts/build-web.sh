#!/usr/bin/env bash
# Builds the music disk as a static web page into build/web/: index.html,
# volmira.js and volmira.wasm, for any web server to host, with the icons, and a
# gzip and a brotli copy of each text and module file for servers that send them
# precompressed (scripts/serve-web.sh does).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh emscripten brotli
# emscripten's optimizer loads Debian's acorn, which a Node.js from elsewhere does not
# look for.
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs
emcmake cmake -S . -B build/web-cmake -DCMAKE_BUILD_TYPE=Release -DVOLMIRA_SDL=OFF -DVOLMIRA_BENCH=OFF \
  -DVOLMIRA_WEB_DIR="$PWD/build/web" >/dev/null
log=$(mktemp)
trap 'rm -f "$log"' EXIT
cmake --build build/web-cmake -j "$(nproc)" 2>&1 | tee "$log"
# The audio task's functions are listed for Asyncify by name
# (platform/web/CMakeLists.txt): one it cannot find would leave the task unable to
# sleep there.
if grep "Asyncify addlist contained a non-existing function name" "$log" >&2; then
  echo "build-web: the functions above, listed for Asyncify in platform/web/CMakeLists.txt," \
    "are not in the module: the list wants bringing up to date." >&2
  exit 1
fi
for file in build/web/index.html build/web/volmira.js build/web/volmira.wasm; do
  gzip -9 -n -k -f "$file"
  brotli -q 11 -k -f "$file"
done
