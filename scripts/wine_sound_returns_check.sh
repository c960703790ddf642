#!/usr/bin/env bash
# Runs build/windows/volmira.exe under Wine with a PulseAudio null sink, which hears
# the first tune from its first sample, kills the sound server in the middle of it
# and starts a new one on the same socket: the program goes on without a box, its
# sound is at the new server within a few seconds, and a second of what the new
# server records is volmira-render --tune 114 again, sample for sample. (Wine's
# device goes on taking buffers for a second or so after its server has gone, so
# the tune has moved on by then.)
# Needs build/ (scripts/build.sh build) and build/windows/ (scripts/build-windows.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh xvfb openbox xdotool x11-utils pulseaudio pulseaudio-utils
root=$PWD
source tests/e2e/servers.sh "$root/build"
trap 'wineserver -k 2>/dev/null || true; stop_started' EXIT
recording_check=build/tests/e2e/recording_check
export WINEPREFIX=$root/build/windows/wine-sound-prefix WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="

start_display 800x600
start_window_manager
[ -f "$WINEPREFIX/system.reg" ] || wineboot --init >/dev/null 2>&1
start_sound_server
start_recording "$work/before.raw"
wine build/windows/volmira.exe 2>"$work/volmira.err" &
app=$!
started+=($app)
wait_until 60 find_window
wait_recorded "$work/before.raw" 3

kill_sound_server
sound_returns 10 "$work/after.raw"
wait_recorded "$work/after.raw" 6
box_shown "shit!" && check "no sound failure box" shown none || check "no sound failure box" none none
xdotool key Escape
await_exit 20
check "Escape ends the program with status 0" "$app_status" 0
stop_recording

build/volmira-render --tune 114 --frames 3000 --out "$work/114.wav"
# The first server heard the first tune from its first sample, for a second at
# least before it was killed (Wine's own short losses under load counted).
check "the first server's recording is the rendering from its first sample" \
  "$(python3 tests/e2e/heard_from_start.py "$work/before.raw" "$work/114.wav" 1)" yes
# Wine's own output may skip under load, as the desktop check allows for: a second
# of the new server's sound, starting at one of its later seconds, must be the
# rendering sample for sample.
rendered_second() {
  local skip
  for skip in 1 2 3 4; do
    tail -c +$((skip * 176400 + 1)) "$work/after.raw" >"$work/after-part.raw"
    "$recording_check" --gaps-allowed "$work/after-part.raw" resumed:"$work/114.wav" sound &&
      return 0
  done
  return 1
}
if rendered_second; then
  check "the new server's recording is the rendering again" yes yes
else
  check "the new server's recording is the rendering again" no yes
fi
[ "$failures" -eq 0 ]
