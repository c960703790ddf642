#!/usr/bin/env bash
# build/volmira's window outside the show: refused at start-up with its message and
# status 1 without a display and without any sound server or device; dragged,
# minimised and restored; ended by the close hot spot with status 0.
#   window_moves_and_ends.sh BUILD_DIR
set -euo pipefail
source "$(dirname "$0")/servers.sh" "$1"

status=0
env -u DISPLAY -u WAYLAND_DISPLAY "$build/volmira" 2>"$work/no-display.err" || status=$?
check "no display: status" "$status" 1
said() { grep -Fc "$1" "$2" || true; }
check "no display: message" "$(said "Can't create the window!" "$work/no-display.err")" 1

start_display
start_window_manager

# No server to find and none started on demand; this machine has no sound card.
echo "autospawn = no" >"$work/client.conf"
export PULSE_CLIENTCONFIG=$work/client.conf PULSE_SERVER=unix:$work/no-such-server
export XDG_RUNTIME_DIR=$work/empty-runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
launch_volmira
said_no_sound() { grep -q "waveOutOpen FAILED!" "$work/volmira.err"; }
wait_until 10 said_no_sound && wait_until 10 box_shown "bug..."
# The box waits for its OK.
xdotool windowfocus --sync "$box" key Return
await_exit 5
check "no sound: status after the box is closed" "$app_status" 1
check "no sound: message" "$(said "waveOutOpen FAILED!" "$work/volmira.err")" 1

start_sound_server
start_volmira
wait_for_show
position_is() { [ "$(window_origin)" = "$1" ]; }
state_is() { xprop -id "$window" WM_STATE | grep -q "window state: $1"; }
origin=$(window_origin)
left=${origin%,*}
top=${origin#*,}
xdotool mousemove $((left + 100)) $((top + 100)) mousedown 1
xdotool mousemove $((left + 120)) $((top + 110)) mousemove $((left + 150)) $((top + 130))
wait_until 5 position_is "$((left + 50)),$((top + 30))" || true
xdotool mouseup 1
check "dragged by the skin" "$(window_origin)" "$((left + 50)),$((top + 30))"
click_at 274 62
wait_until 5 state_is Iconic || true
check "minimise hot spot" "$(xprop -id "$window" WM_STATE | awk '/window state/ {print $3}')" Iconic
xdotool windowmap "$window"
wait_until 5 state_is Normal || true
check "restored" "$(xprop -id "$window" WM_STATE | awk '/window state/ {print $3}')" Normal
wait_for_show
click_at 274 44
await_exit "$exit_seconds"
check "close hot spot ends the program with status 0 within a second" "$app_status" 0

[ "$failures" -eq 0 ]
