#!/usr/bin/env bash
# Runs a Windows executable under Wine in a prefix of its own, made on first use:
#   scripts/wine-run.sh PREFIX PROGRAM.exe [ARGUMENTS...]
# CTest runs the cross-compiled tests through it. Wine's own messages are off.
set -euo pipefail
"$(dirname "$0")/setup.sh" --only wine wine32:i386 >&2
# Wine takes only an absolute prefix.
prefix=$(realpath -m "$1")
shift
export WINEPREFIX=$prefix WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko installer dialogs while the prefix is made, and no menu entries
# or file types of its programs in the desktop's menus.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=;winemenubuilder.exe=d}
# Wine's server keeps its socket in a folder it makes under TMPDIR: the prefix's own,
# which every program run in the prefix shares.
export TMPDIR=$prefix/tmp
mkdir -p "$TMPDIR"
if [ ! -f "$prefix/system.reg" ]; then
  # Parallel tests share the prefix: the first one makes it, the others wait.
  (
    flock 9
    [ -f "$prefix/system.reg" ] || DISPLAY= wineboot --init >/dev/null 2>&1
  ) 9>"$prefix.lock"
fi
exec wine "$@"
