#!/usr/bin/env bash
# Builds the Debian package of a build (scripts/package.sh BUILD_DIR) and checks it:
# its files, its dependencies, the programs' versions against the package's, the
# export of every tune in each format, the menu entry and AppStream metadata through their validators, and lintian (errors
# fail, warnings are shown). With VOLMIRA_PACKAGE_INSTALL=1 it also installs the
# package with apt, runs the installed programs and removes the package again.
#   scripts/package_check.sh [BUILD_DIR]   (default build)
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
scripts/setup.sh lintian appstream desktop-file-utils dpkg-dev >&2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Shows what a failing step wrote, and fails.
quietly() { "$@" >"$work/log" 2>&1 || { cat "$work/log"; return 1; }; }
quietly scripts/package.sh "$dir"
deb=$(tail -1 "$work/log")
failures=0
check() {
  if [ "$2" = "$3" ]; then echo "ok   $1"; else printf 'FAIL %s: got\n%s\nexpected\n%s\n' "$1" "$2" "$3"; failures=$((failures + 1)); fi
}

version=$(dpkg-deb -f "$deb" Version)
check "package file name" "$(basename "$deb")" "volmira_${version}_amd64.deb"
expected_files="./usr/bin/volmira
./usr/bin/volmira-render
./usr/share/applications/org.volmira.Volmira.desktop
./usr/share/doc/volmira/changelog.gz
./usr/share/doc/volmira/copyright"
for size in 128 16 256 32 48 64; do
  expected_files+=$'\n'"./usr/share/icons/hicolor/${size}x${size}/apps/volmira.png"
done
expected_files+="
./usr/share/man/man1/volmira-render.1.gz -> volmira.1.gz
./usr/share/man/man1/volmira.1.gz
./usr/share/metainfo/org.volmira.Volmira.metainfo.xml"
check "package files" "$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6, $7, $8}' | sed 's/ *$//' | sort)" \
  "$expected_files"
depends=$(dpkg-deb -f "$deb" Depends)
check "depends on the libraries linked" "$(tr ',' '\n' <<<"$depends" | awk '{print $1}' | sort | tr '\n' ' ')" \
  "libc6 libgcc-s1 libglib2.0-0 liblhasa0 libsdl2-2.0-0 libstdc++6 libsystemd0 libx11-6 libz80ex1 "

dpkg-deb -x "$deb" "$work/root"
for program in volmira volmira-render; do
  check "$program --version" "$("$work/root/usr/bin/$program" --version)" "$program $version"
done
# Every tune out in each format (the sound cut to a second, to stay quick).
check_exports() {
  for format in wav ym psg; do
    rm -rf "$work/$format"
    "$1" --all "$work/$format" --format "$format" --frames 50 2>/dev/null
    check "$2 --all --format $format" "$(ls "$work/$format" | grep -c "^[0-9][0-9]-.*\.$format\$")" 26
  done
}
check_exports "$work/root/usr/bin/volmira-render" volmira-render
check "desktop-file-validate" "$(desktop-file-validate "$work/root/usr/share/applications/org.volmira.Volmira.desktop" 2>&1 && echo passed)" passed
appstreamcli validate --no-net "$work/root/usr/share/metainfo/org.volmira.Volmira.metainfo.xml" >"$work/appstream" 2>&1 &&
  appstream=passed || appstream=$(cat "$work/appstream")
check "appstreamcli validate" "$appstream" passed
lintian --fail-on error "$deb" >"$work/lintian" 2>&1 && lintian_result=passed || lintian_result=$(cat "$work/lintian")
grep -v "running with root privileges" "$work/lintian" || true
check "lintian without errors" "$lintian_result" passed

if [ "${VOLMIRA_PACKAGE_INSTALL:-0}" = 1 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  DEBIAN_FRONTEND=noninteractive quietly $sudo apt-get install -y -q -o DPkg::Lock::Timeout=600 "$deb"
  check "installed" "$(dpkg-query -W -f='${Status} ${Version}' volmira)" "install ok installed $version"
  for program in volmira volmira-render; do
    check "installed $program --version" "$("$program" --version)" "$program $version"
  done
  check_exports volmira-render "installed volmira-render"
  quietly $sudo apt-get remove -y -q -o DPkg::Lock::Timeout=600 volmira
  check "removed" "$(command -v volmira || echo none)" none
fi

[ "$failures" -eq 0 ]
