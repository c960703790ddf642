#!/usr/bin/env bash
# Cross-builds the Windows executables with mingw-w64 into build/windows/:
# volmira.exe (the music disk), volmira-render.exe, volmira-headless.exe, and the
# unit tests, which CTest runs under Wine (ctest --test-dir build/windows), and the
# installer volmira-VERSION-setup.exe, made with NSIS.
set -euo pipefail
cd "$(dirname "$0")/.."
# wine32 is an i386 package; once the architecture is added it is missing, and
# setup.sh's own update fetches the i386 lists.
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo dpkg --add-architecture i386
fi
scripts/setup.sh g++-mingw-w64-i686-posix binutils-mingw-w64-i686 wine wine32:i386 nsis
scripts/build.sh build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo
