#!/usr/bin/env bash
# Builds the Debian package of a build (scripts/package.sh BUILD_DIR) and checks it:
# its files, its dependencies, the programs' versions against the package's, the
# export of every tune in each format, the menu entry and AppStream metadata through their validators,
# the tune files' types as the desktop (GIO, through xdg-mime) tells them and the
# disk as their default program, and lintian (errors
# fail, warnings are shown). With VOLMIRA_PACKAGE_INSTALL=1 it also installs the
# package with apt, runs the installed programs and removes the package again.
#   scripts/package_check.sh [BUILD_DIR]   (default build)
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
scripts/setup.sh lintian appstream desktop-file-utils dpkg-dev shared-mime-info xdg-utils \
  libglib2.0-bin python3 >&2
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
./usr/share/metainfo/org.volmira.Volmira.metainfo.xml
./usr/share/mime/packages/org.volmira.Volmira.xml"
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
# The tune files' types, as a GNOME desktop reads them from the package's MIME file
# and menu entry: by the name's ending, and without one by the bytes a file starts with.
share=$work/root/usr/share
update-mime-database "$share/mime" >/dev/null 2>&1
update-desktop-database "$share/applications"
desktop() { XDG_CURRENT_DESKTOP=GNOME XDG_DATA_DIRS="$share:/usr/share" XDG_DATA_HOME="$work/home" "$@"; }
mkdir "$work/types"
"$work/root/usr/bin/volmira-render" --tune 114 --format ym --frames 50 --out "$work/types/ym"
"$work/root/usr/bin/volmira-render" --tune 114 --format psg --frames 50 --out "$work/types/psg"
cp assets/data/114.bin "$work/types/disk.bin"
cp "$work/types/ym" "$work/types/named.ym"
printf 'ZXAYEMUL\0\0\0\0' >"$work/types/ay"
printf 'ProTracker 3.6 compilation of ' >"$work/types/pt3"
printf 'ym\0\0\0\0\0\0' >"$work/types/named.vtx"
printf '\0\0\0\0\0\0' >"$work/types/named.stc"
# The YM file as the first member of an LHA archive, stored (-lh0-), header level 0.
python3 - "$work/types/ym" "$work/types/lha" <<'PYTHON'
import struct, sys
data = open(sys.argv[1], 'rb').read()
name = b'tune.ym'
header = b'-lh0-' + struct.pack('<IIIBB', len(data), len(data), 0, 0x20, 0) + bytes([len(name)]) + name + b'\0\0'
open(sys.argv[2], 'wb').write(bytes([len(header), sum(header) & 0xff]) + header + data + b'\0')
PYTHON
types=""
for file in ym lha named.ym psg named.vtx ay pt3 named.stc disk.bin; do
  types+="$file $(desktop xdg-mime query filetype "$work/types/$file")"$'\n'
done
check "xdg-mime query filetype" "$types" "ym audio/x-ym
lha audio/x-ym
named.ym audio/x-ym
psg audio/x-psg
named.vtx audio/x-vtx
ay audio/x-ay
pt3 audio/x-pt3
named.stc audio/x-stc
disk.bin audio/x-volmira-tune
"
defaults=""
for type in $(sed -n 's/^MimeType=//p' "$share/applications/org.volmira.Volmira.desktop" | tr ';' ' '); do
  defaults+="$type $(desktop xdg-mime query default "$type")"$'\n'
done
check "the disk opens every type" "$defaults" "audio/x-ym org.volmira.Volmira.desktop
audio/x-psg org.volmira.Volmira.desktop
audio/x-vtx org.volmira.Volmira.desktop
audio/x-ay org.volmira.Volmira.desktop
audio/x-pt3 org.volmira.Volmira.desktop
audio/x-stc org.volmira.Volmira.desktop
audio/x-volmira-tune org.volmira.Volmira.desktop
"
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
