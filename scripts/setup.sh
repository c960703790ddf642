#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the desktop run need, and
# any further packages named on the command line, when any is missing:
#   scripts/setup.sh [--disk] [PACKAGE...]
# With --disk, only those that building the disk and volmira-render needs
# (a build configured with -DVOLMIRA_DEVELOPER=OFF).
set -euo pipefail

packages=(cmake g++ make pkg-config libsdl2-dev libsystemd-dev libglib2.0-dev libx11-dev liblhasa-dev
          libz80ex-dev)
if [ "${1:-}" = --disk ]; then
  shift
else
  packages+=(clang libgtest-dev libgmock-dev libbenchmark-dev libstb-dev libebur128-dev
             libfftw3-dev chromium python3)
fi
packages+=("$@")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q -o DPkg::Lock::Timeout=600 "${missing[@]}"
fi
