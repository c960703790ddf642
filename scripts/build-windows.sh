#!/usr/bin/env bash
# Cross-builds the Windows executables with mingw-w64 into build/windows/:
# volmira.exe (the music disk), volmira-render.exe, volmira-headless.exe, and the
# unit tests, which CTest runs under Wine (ctest --test-dir build/windows).
set -euo pipefail
cd "$(dirname "$0")/.."
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo dpkg --add-architecture i386
  $sudo apt-get update -q
fi
scripts/setup.sh g++-mingw-w64-i686-posix binutils-mingw-w64-i686 wine wine32:i386
scripts/build.sh build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo
