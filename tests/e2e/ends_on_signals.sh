#!/usr/bin/env bash
# build/volmira ends with status 0 on SIGTERM, SIGINT and SIGHUP at any moment: while
# its start-up waits on a display that never answers, before any window exists;
# while a window manager that never maps windows holds its window back, which the
# disk does not wait for (its loop runs, as the media controls tell); and with its
# window shown, its show running.
#   ends_on_signals.sh BUILD_DIR RECORDING_CHECK XDND_DROP WITHHOLDING_WINDOW_MANAGER
set -euo pipefail
source "$(dirname "$0")/servers.sh" "$1"
withholding_window_manager=$4
signals=(TERM INT HUP)

# signal_ends WHAT SIGNAL: the signal ends the running disk in the time a quit may take.
signal_ends() {
  kill "-$2" "$app"
  await_exit "$exit_seconds"
  check "SIG$2 $1: status" "$app_status" 0
}

# --- a display that takes the connection and never answers it
python3 "$(dirname "$0")/silent_display.py" >"$work/silent" &
started+=($!)
wait_until "$server_ready_seconds" test -s "$work/silent"
connections_at_least() { [ "$(grep -c connected "$work/silent")" -ge "$1" ]; }
taken=0
for signal in "${signals[@]}"; do
  DISPLAY=127.0.0.1:$(head -1 "$work/silent") launch_volmira
  taken=$((taken + 1))
  wait_until "$server_ready_seconds" connections_at_least "$taken"
  signal_ends "while the display never answers" "$signal"
done

# --- a window manager that never maps a window
start_display
"$withholding_window_manager" >"$work/withholding" &
started+=($!)
wait_until "$server_ready_seconds" grep -q managing "$work/withholding"
start_sound_server
start_session_bus
launch_volmira
# The media controls learn what plays at the loop's pauses.
title_told() { [ -n "$(playerctl --player=volmira metadata xesam:title 2>/dev/null)" ]; }
if wait_until "$server_ready_seconds" title_told; then told=yes; else told=no; fi
check "the loop runs while the window is held back" "$told" yes
unmapped() { xwininfo -name 'Volmira by KVR' 2>/dev/null | grep -q IsUnMapped; }
if unmapped; then held_back=yes; else held_back=no; fi
check "the window is still not mapped" "$held_back" yes
signal_ends "with the window held back" TERM

# --- the window shown by openbox
start_display
start_window_manager
for signal in "${signals[@]}"; do
  start_volmira
  wait_for_show
  signal_ends "with the window shown" "$signal"
done

[ "$failures" -eq 0 ]
