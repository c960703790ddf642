#!/usr/bin/env bash
# Checks the Windows executables under Wine against the Linux build: every program
# answers --help, --version and an unknown option as its Linux twin does, with the
# same text and status; the headless disk writes the same pictures and sound, byte
# for byte, over a run through all five effects, a tune change and a switch to mono.
# Needs build/ (scripts/build.sh build) and build/windows/ (scripts/build-windows.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
wine_run() { scripts/wine-run.sh "$root/build/windows/wine-prefix" "$@"; }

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

[ "$failures" -eq 0 ]
