#!/usr/bin/env bash
# The music disk held up for longer than its queued sound lasts, as a loaded machine
# can hold it up: the sound server plays silence meanwhile, and the tune then goes
# on from the very sample it had reached. Every recorded sample equals
# volmira-render's, each hold-up heard only as a gap of silence.
#   sound_after_stalls.sh BUILD_DIR RECORDING_CHECK
set -euo pipefail
source "$(dirname "$0")/servers.sh" "$1"
recording_check=$2
recording=$work/recording.raw

start_recorded_disk "$recording"

# Longer than the sound server's queue (about 35 ms) and the disk's ring (100 ms)
# together, shorter than the quarter second after which the disk takes a device that
# plays nothing for a lost one.
stall_seconds=0.12
stalls=3
wait_until "$server_ready_seconds" has_sound "$recording"
wait_recorded "$recording" 1
for ((stall = 0; stall < stalls; ++stall)); do
  kill -STOP "$app"
  sleep "$stall_seconds"
  kill -CONT "$app"
  wait_recorded "$recording" 1
done
xdotool key Escape
await_exit "$exit_seconds"
check "Escape ends the program with status 0" "$app_status" 0
stop_recording

"$build/volmira-render" --tune 114 --frames 1500 --out "$work/114.wav"
report=$("$recording_check" --gaps-allowed "$recording" after-silence:"$work/114.wav") &&
  equal=yes || equal=no
echo "$report"
check "recording equals the rendering" "$equal" yes
gaps=$(sed -n 's/.*, \([0-9]*\) gaps$/\1/p' <<<"$report")
check "every hold-up heard as a gap" "$((${gaps:-0} >= stalls))" 1
[ "$failures" -eq 0 ] || {
  cat "$work/volmira.err"
  false
}
