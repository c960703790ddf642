#!/usr/bin/env bash
# Cross-builds the Windows executables with mingw-w64 into build/windows/:
# volmira.exe (the music disk), volmira-render.exe, volmira-headless.exe, and the
# unit tests, which CTest runs under Wine (ctest --test-dir build/windows), and the
# installer volmira-VERSION-setup.exe, made with NSIS.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh g++-mingw-w64-i686-posix binutils-mingw-w64-i686 wine wine32:i386 nsis
scripts/build.sh build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo
