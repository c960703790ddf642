#!/usr/bin/env bash
# Runs a Windows executable under Wine in a prefix of its own, made on first use:
#   scripts/wine-run.sh PREFIX PROGRAM.exe [ARGUMENTS...]
# CTest runs the cross-compiled tests through it. Wine's own messages are off.
set -euo pipefail
prefix=$1
shift
export WINEPREFIX=$prefix WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko installer dialogs while the prefix is made.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
if [ ! -f "$prefix/system.reg" ]; then
  mkdir -p "$prefix"
  # Parallel tests share the prefix: the first one makes it, the others wait.
  (
    flock 9
    [ -f "$prefix/system.reg" ] || DISPLAY= wineboot --init >/dev/null 2>&1
  ) 9>"$prefix.lock"
fi
exec wine "$@"
