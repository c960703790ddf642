#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the desktop run need, and
# any further packages named on the command line, when any is missing:
#   scripts/setup.sh [--disk | --only] [PACKAGE...]
# With --disk, only those that building the disk and volmira-render needs
# (a build configured with -DVOLMIRA_DEVELOPER=OFF); with --only, only the packages
# named. A package of another architecture (wine32:i386) adds that architecture.
set -euo pipefail

disk=(cmake g++ make pkg-config libsdl2-dev libsystemd-dev libglib2.0-dev libx11-dev liblhasa-dev
      libz80ex-dev)
case "${1:-}" in
  --only) shift; packages=() ;;
  --disk) shift; packages=("${disk[@]}") ;;
  *) packages=("${disk[@]}" clang libgtest-dev libgmock-dev libbenchmark-dev libstb-dev
               libebur128-dev libfftw3-dev chromium python3) ;;
esac
packages+=("$@")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  # Added before the update, so that it fetches that architecture's lists too.
  for p in "${missing[@]}"; do
    architecture=${p#*:}
    if [ "$architecture" != "$p" ] && ! dpkg --print-foreign-architectures | grep -qx "$architecture"; then
      $sudo dpkg --add-architecture "$architecture"
    fi
  done
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q -o DPkg::Lock::Timeout=600 "${missing[@]}"
fi
