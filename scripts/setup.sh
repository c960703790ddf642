#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the desktop run need,
# and any further packages named on the command line, when any is missing.
set -euo pipefail

packages=(cmake g++ clang make pkg-config libgtest-dev libgmock-dev libbenchmark-dev
          libsdl2-dev libsystemd-dev libglib2.0-dev libx11-dev libstb-dev zlib1g-dev libebur128-dev libfftw3-dev liblhasa-dev libz80ex-dev chromium python3 "$@")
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
