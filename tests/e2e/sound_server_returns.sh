#!/usr/bin/env bash
# The sound server is killed in the middle of a tune and a new one starts on the same
# socket: build/volmira's show goes on meanwhile, its sound is at the new server
# within 3 s, and what the new server records is the rendering again, sample for
# sample, from where the tune had got to.
#   sound_server_returns.sh BUILD_DIR RECORDING_CHECK
set -euo pipefail
source "$(dirname "$0")/servers.sh" "$1"
recording_check=$2

start_display
start_window_manager
start_sound_server
start_recording "$work/before.raw"
start_volmira
wait_for_show
wait_recorded "$work/before.raw" 2

kill_sound_server
wait_for_show && check "the show goes on without a server" yes yes ||
  check "the show goes on without a server" no yes
sound_returns 3 "$work/after.raw"
wait_recorded "$work/after.raw" 3
xdotool key Escape
await_exit "$exit_seconds"
check "Escape ends the program with status 0" "$app_status" 0
stop_recording

"$build/volmira-render" --tune 114 --frames 3000 --out "$work/114.wav"
"$recording_check" --gaps-allowed "$work/before.raw" after-silence:"$work/114.wav" \
  >"$work/before.txt" || true
"$recording_check" --gaps-allowed "$work/after.raw" resumed:"$work/114.wav" \
  >"$work/after.txt" && check "the new server's recording equals the rendering" yes yes ||
  check "the new server's recording equals the rendering" no yes
cat "$work/before.txt" "$work/after.txt"
# Rendered words heard before the kill, and where the sound went on: no later than
# what was queued then, the ring and the server's own buffer.
heard=$(awk '/^after-silence:/ {print $12}' "$work/before.txt")
resumed=$(awk '/^resumed:/ {print $10}' "$work/after.txt")
check "it goes on from where it was" \
  "$((resumed >= heard - 882 && resumed <= heard + 20 * 882))" 1
[ "$failures" -eq 0 ] || {
  cat "$work/volmira.err"
  false
}
