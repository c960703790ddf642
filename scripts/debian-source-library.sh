#!/usr/bin/env bash
# Builds a C library from Debian's own source package for a cross target, for the
# builds that Debian packages no such library for:
#
#   scripts/debian-source-library.sh PACKAGE TARGET PREFIX
#
# PACKAGE is the Debian source package (lhasa), TARGET mingw-i686 or emscripten,
# PREFIX the folder the static library, its headers and its pkg-config file are
# installed into (cmake/DebianLibrary.cmake passes BUILD/debian-source/TARGET).
# The source is built with autotools (configure, or autoreconf first when Debian's
# source has only configure.ac) or CMake, with the target's cross compiler. A
# deb-src entry for the machine's Debian 12 archive is added when apt has none, and
# `apt-get source` fetches the package into PREFIX/../src. Once
# PREFIX/PACKAGE.built exists, nothing is done again.
set -euo pipefail
package=$1
target=$2
prefix=$3
here=$(cd "$(dirname "$0")" && pwd)
stamp=$prefix/$package.built
[ -e "$stamp" ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
"$here/setup.sh" dpkg-dev

# The deb-src twin of each entry for Debian 12 (bookworm): deb822 stanzas in
# sources.list.d/*.sources and one-line entries in sources.list.
add_source_entries() {
  local list=/etc/apt/sources.list.d/volmira-deb-src.sources
  local one_line=/etc/apt/sources.list.d/volmira-deb-src.list
  [ -e "$list" ] || [ -e "$one_line" ] && return 0
  local stanzas
  stanzas=$(cat /etc/apt/sources.list.d/*.sources 2>/dev/null | awk '
    BEGIN { RS = ""; ORS = "\n\n" }
    /(^|\n)Types:[^\n]*deb/ && /(^|\n)Suites:[^\n]*bookworm/ {
      sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print }')
  if [ -n "$stanzas" ]; then
    printf '%s' "$stanzas" | $sudo tee "$list" >/dev/null
  elif grep -qs '^deb .*bookworm' /etc/apt/sources.list; then
    sed -n 's/^deb \(.*bookworm.*\)/deb-src \1/p' /etc/apt/sources.list | $sudo tee "$one_line" >/dev/null
  else
    echo "$0: no Debian 12 (bookworm) entry in apt's sources to add a deb-src twin of" >&2
    exit 1
  fi
}

# apt-get update, waiting while another job holds apt's lists.
update_lists() {
  for _ in $(seq 60); do
    $sudo apt-get update -q -o DPkg::Lock::Timeout=600 && return 0
    sleep 10
  done
  return 1
}

if ! apt-cache showsrc "$package" 2>/dev/null | grep -q '^Package:'; then
  add_source_entries
  update_lists
fi

src=$(dirname "$prefix")/src
rm -rf "$src/$package"
mkdir -p "$src/$package"
(cd "$src/$package" && apt-get source -q --download-only "$package" >/dev/null &&
  dpkg-source -x ./*.dsc tree >/dev/null)
tree=$src/$package/tree

# How each target's tools are named: the mingw-w64 compiler by its triplet;
# emscripten's through its wrappers, which set the compiler for what they run.
case $target in
  mingw-i686)
    host=i686-w64-mingw32
    export CC=$host-gcc-posix AR=$host-ar RANLIB=$host-ranlib
    configure=(./configure) make=(make) cmake=(cmake -DCMAKE_TOOLCHAIN_FILE="$here/../cmake/mingw-i686.cmake")
    ;;
  emscripten)
    host=wasm32-unknown-emscripten
    configure=(emconfigure ./configure) make=(emmake make) cmake=(emcmake cmake)
    ;;
  *)
    echo "$0: unknown target $target (mingw-i686 or emscripten)" >&2
    exit 1
    ;;
esac

cd "$tree"
if [ -e configure.ac ] || [ -e configure.in ] || [ -e configure ]; then
  [ -x configure ] || { "$here/setup.sh" autoconf automake libtool && autoreconf -fi >/dev/null; }
  "${configure[@]}" -q --host="$host" --prefix="$prefix" --disable-shared --enable-static
  "${make[@]}" -s -j "$(nproc)"
  "${make[@]}" -s install
elif [ -e CMakeLists.txt ]; then
  "${cmake[@]}" -S . -B build -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_INSTALL_PREFIX="$prefix" >/dev/null
  # One target at a time: where the target has no shared libraries (emscripten), a
  # source's shared and static library can be the same file (z80ex's are).
  cmake --build build
  cmake --install build >/dev/null
else
  echo "$0: $package's source has neither a configure script nor a CMakeLists.txt" >&2
  exit 1
fi
touch "$stamp"
