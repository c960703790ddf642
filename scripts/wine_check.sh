#!/usr/bin/env bash
# Checks the Windows executables under Wine against the Linux build: every program
# answers --help, --version and an unknown option as its Linux twin does, with the
# same text and status; the headless disk writes the same pictures and sound, byte
# for byte, over a run through all five effects, a tune change and a switch to mono;
# volmira.exe's first icon group is assets/icons/volmira.ico and its version
# resource names the product, the version, what it is and its copyright;
# volmira-render.exe renders an LHA-packed file to the same bytes as on Linux; the
# tools read and write files in folders named beyond the ANSI code page
# (Музыка/тема.ym) as their Linux twins do.
# Needs build/ (scripts/build.sh build) and build/windows/ (scripts/build-windows.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh icoutils python3
root=$PWD
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
wine_run() { scripts/wine-run.sh "$root/build/windows/wine-prefix" "$@"; }
# Wine reads the command line and the file names in the locale's character set:
# UTF-8, as on a user's desktop, whatever the machine running the check has.
export LC_ALL=C.UTF-8

failures=0
check() {
  if [ "$2" = "$3" ]; then echo "ok   $1"; else echo "FAIL $1: got $2, expected $3"; failures=$((failures + 1)); fi
}

# answer PROGRAM ARGUMENTS...: the program's status and output, stderr folded in and
# line ends made Unix ones.
answer() {
  local status=0 output
  output=$("$@" 2>&1 | tr -d '\r'; exit "${PIPESTATUS[0]}") || status=$?
  printf '%s\n%s' "$status" "$output"
}
# volmira-loudness needs libebur128, which the Windows build lacks.
for program in volmira volmira-render volmira-headless volmira-compose volmira-previews \
  make_skin make_buttons make_texture make_icons make_small_font make_big_font make_ball \
  platform_floor; do
  for arguments in --help --version "--loud"; do
    check "$program.exe $arguments as on Linux" \
      "$(answer wine_run "build/windows/$program.exe" $arguments)" \
      "$(answer "build/$program" $arguments)"
  done
done

# An effect runs 1978 show frames between its transitions: one snapshot in each.
headless_run=(--frames 10200 --click next@500 --click mode@2600 --snapshot 1000 --snapshot 3100
              --snapshot 5300 --snapshot 7500 --snapshot 9700 --snapshot 10200 --audio)
build/volmira-headless --out-dir "$work/linux" "${headless_run[@]}"
wine_run build/windows/volmira-headless.exe --out-dir "$work/windows" "${headless_run[@]}"
for file in "$work"/linux/*; do
  name=$(basename "$file")
  same=no
  cmp -s "$file" "$work/windows/$name" && same=yes
  check "volmira-headless.exe $name as on Linux" "$same" yes
done
check "headless files written" "$(ls "$work/windows" | wc -l)" 7

# The icon Explorer, the taskbar and Alt+Tab show: the first icon group, which the
# extraction gives back as an icon file, padded with zero bytes.
icon=assets/icons/volmira.ico
first_group=$(wrestool -l -t 14 build/windows/volmira.exe | head -1 | sed -n "s/.*--name=\([^ ]*\) .*/\1/p")
wrestool -x -t 14 -n "$first_group" build/windows/volmira.exe >"$work/first-group.ico"
same=no
cmp -s -n "$(stat -c %s "$icon")" "$work/first-group.ico" "$icon" &&
  ! tail -c +"$(($(stat -c %s "$icon") + 1))" "$work/first-group.ico" | tr -d '\0' | grep -q . && same=yes
check "volmira.exe's first icon group is $icon" "$same" yes
# A text of the version resource: there each name, after its entry's three size and
# type words, is followed by its value.
version_text() {
  wrestool -x --raw -t 16 build/windows/volmira.exe | python3 -c '
import sys
texts = [t for t in sys.stdin.buffer.read().decode("utf-16-le", "replace").split("\0") if t]
names = [i for i, t in enumerate(texts) if t.endswith(sys.argv[1])]
print(texts[names[0] + 1] if names else "none")' "$1"
}
version=$(build/volmira-render --version | awk '{print $2}')
check "volmira.exe's product name" "$(version_text ProductName)" Volmira
check "volmira.exe's product version" "$(version_text ProductVersion)" "$version"
check "volmira.exe's file version" "$(version_text FileVersion)" "$version"
check "volmira.exe's description" "$(version_text FileDescription)" \
  "Volmira, a music disk of 26 chip tunes with a visual show"
check "volmira.exe's copyright, the package's" "$(version_text LegalCopyright)" \
  "$(grep -m1 '^Copyright' packaging/copyright)"

# An LHA-packed YM file, rendered to the same WAVE bytes as on Linux.
build/volmira-render --tune 102 --format ym --out "$work/tune.ym"
python3 tests/e2e/lha_archive.py "$work/tune.ym" "$work/tune.lha"
build/volmira-render --file "$work/tune.lha" --frames 500 --out "$work/linux.wav"
wine_run build/windows/volmira-render.exe --file "$work/tune.lha" --frames 500 --out "$work/windows.wav"
same=no
cmp -s "$work/linux.wav" "$work/windows.wav" && same=yes
check "volmira-render.exe --file of an LHA-packed YM file as on Linux" "$same" yes

# Files and folders named in letters beyond the ANSI code page: the tools take the
# wide command line as UTF-8 and name their files by it, reading and writing the
# same bytes as on Linux.
# same_files LINUX_DIR WINDOWS_DIR: "yes" when both hold the same files, byte for byte.
same_files() { diff -r "$1" "$2" >/dev/null && [ -n "$(ls "$1")" ] && echo yes || echo no; }
music="$work/Музыка"
mkdir -p "$music" "$work/linux-named"
wine_run build/windows/volmira-render.exe --tune 102 --format ym --out "$music/тема.ym" || true
cmp -s "$work/tune.ym" "$music/тема.ym" && same=yes || same=no
check "volmira-render.exe --out Музыка/тема.ym as on Linux" "$same" yes
build/volmira-render --file "$work/tune.ym" --frames 500 --out "$work/linux-named/тема.wav"
wine_run build/windows/volmira-render.exe --file "$music/тема.ym" --frames 500 \
  --out "$music/café-тема.wav" || true
cmp -s "$work/linux-named/тема.wav" "$music/café-тема.wav" && same=yes || same=no
check "volmira-render.exe --file Музыка/тема.ym --out Музыка/café-тема.wav as on Linux" "$same" yes
build/volmira-headless --out-dir "$work/linux-named/frames" --frames 400 --snapshot 400 --audio \
  "$work/tune.ym" >/dev/null
wine_run build/windows/volmira-headless.exe --out-dir "$music/кадры" --frames 400 --snapshot 400 \
  --audio "$music/тема.ym" >/dev/null || true
check "volmira-headless.exe Музыка/тема.ym --out-dir Музыка/кадры as on Linux" \
  "$(same_files "$work/linux-named/frames" "$music/кадры")" yes
# The generators: one that reads a source folder, one that writes only, the composer.
cp -r assets/src "$music/исходники"
cp -r assets/songs "$music/песни"
for run in "make_small_font шрифт исходники" "make_ball мяч" "volmira-compose мелодии песни"; do
  read -r program out source <<<"$run"
  mkdir -p "$work/linux-named/$program" "$music/$out"
  build/$program "$work/linux-named/$program" ${source:+"$music/$source"} >/dev/null 2>&1
  wine_run "build/windows/$program.exe" "$music/$out" ${source:+"$music/$source"} >/dev/null 2>&1 ||
    true
  check "$program.exe Музыка/$out${source:+ Музыка/$source} as on Linux" \
    "$(same_files "$work/linux-named/$program" "$music/$out")" yes
done

[ "$failures" -eq 0 ]
