#!/usr/bin/env bash
# build/volmira started while a key is held down, as the key that launched it still
# is, the window manager's auto-repeat going on: B held as the window gains the
# focus does not move the tune on, nor does Escape quit; once let go and pressed in
# the window, each acts.
#   keys_held_at_focus.sh BUILD_DIR
set -euo pipefail
source "$(dirname "$0")/servers.sh" "$1"

start_display
start_window_manager
start_sound_server
start_session_bus
player() { playerctl --player=volmira "$@" 2>/dev/null; }
listed() { [ -n "$(player metadata title)" ]; }
songs=$(dirname "$0")/../../assets/songs
first=$(sed -n 's/^title "\(.*\)"$/\1/p' "$songs/114.song" | sed 's/ *$//')

xdotool keydown b
start_volmira
xdotool windowactivate --sync "$window"
wait_until 10 listed
wait_for_show && check "the show runs with B held" yes yes || check "the show runs with B held" no yes
check "B held at the focus does not move the tune on" "$(player metadata title)" "$first"
xdotool keyup b
# A press that follows the release within the same millisecond is taken for a
# repeat: pressed until it counts.
moved_by_b() {
  xdotool key b
  [ "$(player metadata title)" != "$first" ]
}
wait_until 10 moved_by_b && check "B pressed in the window moves the tune on" yes yes ||
  check "B pressed in the window moves the tune on" no yes
ended_by_escape() {
  xdotool key Escape
  await_exit 1
  [ "$app_status" != "still running" ]
}
wait_until 20 ended_by_escape || true
check "Escape pressed in the window quits" "$app_status" 0

xdotool keydown Escape
start_volmira
xdotool windowactivate --sync "$window"
wait_for_show && check "the show runs with Escape held" yes yes ||
  check "the show runs with Escape held" no yes
await_exit 1
check "Escape held at the focus does not quit" "$app_status" "still running"
xdotool keyup Escape
wait_until 20 ended_by_escape || true
check "and once let go, pressed in the window, it quits" "$app_status" 0
[ "$failures" -eq 0 ] || {
  cat "$work/volmira.err"
  false
}
