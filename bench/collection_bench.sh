#!/usr/bin/env bash
# What a folder of many tune files costs the disk, as a user meets it: a folder of
# FILES files (default 10000; 37 of them not tunes, the rest copies of one YM file
# of a minute) written afresh, then
#  - volmira-headless given the folder, 50 show frames: its time and peak memory;
#  - build/volmira given the folder on a virtual X display with a PulseAudio null
#    sink: the time from launch to the first sound buffer, the resident memory after
#    SECONDS of play, and the show frames' intervals over the play (from the
#    program's own report), beside the same run without the folder;
#  - a second `volmira FOLDER` handing the folder to a disk running on a session
#    bus: the time until the disk has listed it and answered.
#   bench/collection_bench.sh [FILES] [SECONDS]
# Not part of scripts/test.sh: a measurement, not a test.
set -euo pipefail
source "$(dirname "$0")/script_options.sh" "$@"
cd "$(dirname "$0")/.."
count=${1:-10000}
seconds=${2:-10}
scripts/setup.sh xvfb openbox x11-utils pulseaudio pulseaudio-utils python3 dbus-daemon dbus-bin >/dev/null
[ -x build/volmira ] || scripts/build.sh build >/dev/null
source tests/e2e/servers.sh "$PWD/build"
folder=$work/collection
build/volmira-render --tune 114 --format ym --frames 3000 --out "$work/tune.ym"
python3 - "$work/tune.ym" "$folder" "$count" <<'PYTHON'
import os, sys
tune = open(sys.argv[1], 'rb').read()
folder, count = sys.argv[2], int(sys.argv[3])
os.makedirs(folder)
for i in range(count):
    name, data = ('notes-%02d.txt' % i, b'not a tune\n') if i < 37 else ('tune-%05d.ym' % i, tune)
    with open(os.path.join(folder, name), 'wb') as f:
        f.write(data)
PYTHON
echo "== $count files in one folder, $(du -sh "$folder" | cut -f1)"
/usr/bin/time -f "volmira-headless, 50 show frames: %e s, peak resident %M kB" \
  build/volmira-headless --frames 50 --out-dir "$work/headless" "$folder"

start_display
start_window_manager
start_sound_server
unset SDL_AUDIODRIVER SDL_VIDEODRIVER
rss_kb() { awk '/^VmRSS/ {print $2}' "/proc/$1/status"; }
# The intervals' median and 99th percentile from the report's histogram lines
# "show frame interval MS COUNT PERCENT".
percentiles() {
  awk '/show frame interval/ {ms[n] = $5; c[n++] = $7; total += $7}
    END {for (i = 0; i < n; ++i) {seen += c[i]
      if (!m && seen >= total / 2) m = ms[i]; if (!p && seen >= 0.99 * total) p = ms[i]}
      printf "show frame interval median %s ms, 99th percentile %s ms", m, p}' "$1"
}
play() { # LABEL [ARGUMENT...]
  local label=$1
  shift
  : >"$work/report.txt"
  VOLMIRA_REPORT=$(date +%s%N) build/volmira "$@" 2>"$work/report.txt" &
  app=$!
  started+=($app)
  wait_until 30 grep -q "first buffer queued" "$work/report.txt"
  sleep "$seconds"
  local rss
  rss=$(rss_kb "$app")
  kill -TERM "$app"
  wait "$app" || true
  echo "$label: first sound $(awk '/first buffer queued/ {print $(NF - 1)}' "$work/report.txt") ms" \
    "after launch, resident $rss kB after $seconds s, $(percentiles "$work/report.txt")"
}
play "the disk's own tunes    "
play "the folder of $count" "$folder"

start_session_bus
build/volmira 2>/dev/null &
app=$!
started+=($app)
wait_until 30 bash -c 'dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
  org.freedesktop.DBus.NameHasOwner string:org.mpris.MediaPlayer2.volmira | grep -q true'
handed=$(date +%s%N)
build/volmira "$folder"
echo "a second launch handing the folder over: answered after" \
  "$((($(date +%s%N) - handed) / 1000000)) ms"
kill -TERM "$app"
