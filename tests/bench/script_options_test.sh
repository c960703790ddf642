#!/usr/bin/env bash
# Every bench script, shell or Python, answers --help, --version and an unknown option before it sets
# anything up, as the disk's programs do: the usage from its opening comment and
# the version line on standard output with status 0, one refusal line with status 2.
#   script_options_test.sh SOURCE_DIR VERSION
set -uo pipefail
source_dir=$1
version=$2
failures=0
check() { # what, got, expected
  if [ "$2" = "$3" ]; then echo "ok: $1"; else
    echo "FAILED: $1: got [$2], expected [$3]"
    failures=$((failures + 1))
  fi
}
# The first line of a script's opening comment: a shell script's second line, a
# Python script's first.
opening_line() {
  case $1 in
    *.sh) sed -n '2s/^# //p' "$1" ;;
    *.py) sed -n '1s/^"""//p' "$1" ;;
  esac
}
run() { # script arguments...
  case $1 in
    *.sh) bash "$@" ;;
    *.py) python3 "$@" ;;
  esac
}
for script in "$source_dir"/bench/*_bench.sh "$source_dir"/bench/*_bench.py; do
  name=$(basename "$script")
  usage=$(run "$script" --help 2>&1)
  check "$name --help status" "$?" 0
  check "$name --help starts with its opening comment" "$(head -1 <<<"$usage")" \
    "$(opening_line "$script")"
  check "$name --help shows how it is called" "$(grep -q "bench/$name" <<<"$usage" && echo yes)" yes
  check "$name --version" "$(run "$script" 30 --version 2>&1; echo "status $?")" \
    "$name $version
status 0"
  check "$name --loud" "$(run "$script" --loud 2>&1; echo "status $?")" \
    "$name: unknown option --loud (try --help)
status 2"
done
[ "$failures" -eq 0 ]
