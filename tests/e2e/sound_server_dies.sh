#!/usr/bin/env bash
# The sound server dies in the middle of a tune: build/volmira either shows its
# sound failure and ends with status 1, or goes on without sound; it never hangs and never
# spins a core, its buttons still act and Escape still ends it.
#   sound_server_dies.sh BUILD_DIR
set -euo pipefail
source "$(dirname "$0")/servers.sh" "$1"

start_display
start_window_manager
start_sound_server
start_recording "$work/recording.raw"
start_volmira
wait_for_show
wait_recorded "$work/recording.raw" 1

cpu_ticks() { awk '{print $14 + $15}' "/proc/$app/stat"; }
# cpu_over SECONDS: clock ticks of processor time the program takes in that time.
cpu_over() {
  local before after deadline
  before=$(cpu_ticks)
  deadline=$(($(date +%s%N) + $1 * 1000000000))
  while [ "$(date +%s%N)" -lt "$deadline" ]; do sleep 0.05; done
  after=$(cpu_ticks)
  echo $((after - before))
}
playing=$(cpu_over 2)
kill -KILL "$sound_server"
stop_recording
# A failed buffer call shows its box and ends with status 1 once the box is closed;
# without one the program goes on. Either shows within the time a quit may take.
failure_box() { box_shown "shit!"; }
deadline=$(($(date +%s%N) + exit_seconds * 1000000000))
until failure_box || ! kill -0 "$app" 2>/dev/null || [ "$(date +%s%N)" -ge "$deadline" ]; do
  sleep 0.02
done
if failure_box; then
  xdotool windowfocus --sync "$box" key Return
  await_exit 5
  check "ended with the sound failure's status" "$app_status" 1
  check "sound failure reported" "$(grep -c "()" "$work/volmira.err" || true)" 1
else
  await_exit 0
  check "goes on without sound" "$app_status" "still running"
  without_sound=$(cpu_over 2)
  echo "processor time in 2 s: $playing ticks playing, $without_sound after the server died"
  # A spinning thread would take about 200 ticks in 2 s.
  check "no core spinning" "$((without_sound <= 3 * playing + 20))" 1
  wait_for_show && check "the show goes on" yes yes || check "the show goes on" no yes
  click_at 274 224 # next
  wait_for_show && check "the show goes on after next" yes yes ||
    check "the show goes on after next" no yes
  xdotool key Escape
  await_exit "$exit_seconds"
  check "Escape still ends the program with status 0" "$app_status" 0
fi
[ "$failures" -eq 0 ]
