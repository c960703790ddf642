#!/usr/bin/env bash
# Builds the Debian package volmira_<version>_amd64.deb with CPack and prints its path:
#   scripts/package.sh [BUILD_DIR]
# Without BUILD_DIR it makes a release build in build/package of just the programs
# the package holds; with one, it packages that build as it is configured. Either
# way it builds only what the package holds.
set -euo pipefail
cd "$(dirname "$0")/.."
# dpkg-shlibdeps finds the libraries the programs link, for the package's dependencies;
# CPack reads the programs' type with file.
scripts/setup.sh --disk dpkg-dev file >&2
dir=${1:-build/package}
if [ $# -eq 0 ]; then
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DVOLMIRA_DEVELOPER=OFF >/dev/null
fi
cmake --build "$dir" --target volmira_package_contents -j "${VOLMIRA_JOBS:-$(nproc)}" >&2
rm -f "$dir"/volmira_*.deb
(cd "$dir" && cpack -G DEB >&2)
ls "$PWD/$dir"/volmira_*.deb
