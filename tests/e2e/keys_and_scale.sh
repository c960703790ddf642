#!/usr/bin/env bash
# build/volmira --scale 3 under Xvfb and openbox: the window three times the size
# with every skin pixel a 3 × 3 block, keys and media keys stopping and playing and
# the M key switching to mono, clicks on the first and last window pixels of hit
# areas, a press one pixel beside one starting a drag, and Escape quitting.
#   keys_and_scale.sh BUILD_DIR
set -euo pipefail
source "$(dirname "$0")/servers.sh" "$1"
scale=3

start_display 1280x1024
start_window_manager
start_sound_server
start_volmira --scale "$scale"
xdotool windowactivate --sync "$window"

check "window size" "$(xdotool getwindowgeometry "$window" | awk '/Geometry/ {print $2}')" \
  $((286 * scale))x$((236 * scale))

# The window as shown, and as skin pixels: one pixel of each block.
shoot() {
  local origin
  origin=$(window_origin)
  import -window root -crop "$((286 * scale))x$((236 * scale))+${origin%,*}+${origin#*,}" +repage \
    "$work/shown.png"
  convert "$work/shown.png" -filter point -sample 286x236 "$work/skin-pixels.png"
}
# eventually NAME CONDITION...: a check that the condition holds within 10 s.
eventually() {
  local name=$1
  shift
  if wait_until 10 "$@"; then check "$name" holds holds; else check "$name" "not within 10 s" holds; fi
}

expected_skin "$build/volmira-previews" "$work" "$work/expected-skin.png"
skin_shown() {
  shoot
  outside_show "$work/skin-pixels.png" "$work/skin-outside-show.png"
  [ "$(differing "$work/skin-outside-show.png" "$work/expected-skin.png")" = 0 ]
}
# The first paints may still be on their way.
eventually "the skin outside the show areas" skin_shown
convert "$work/skin-pixels.png" -filter point -sample $((286 * scale))x$((236 * scale)) \
  "$work/blocks.png"
check "every skin pixel a ${scale} × ${scale} block" "$(differing "$work/shown.png" "$work/blocks.png")" 0

# button_shows STRIP IMAGE Y: the 16 × 16 button at (266, Y) shows that strip image.
button_shows() {
  shoot
  convert "$work/skin-pixels.png" -crop "16x16+266+$3" +repage "$work/button.png"
  convert "$work/previews/strip_$1.png" -crop "16x16+$((16 * $2))+0" +repage "$work/strip-image.png"
  [ "$(differing "$work/button.png" "$work/strip-image.png")" = 0 ]
}
info_line_black() {
  shoot
  [ "$(convert "$work/skin-pixels.png" -crop 256x7+15+23 +repage -format '%[fx:maxima]' info:)" = 0 ]
}
info_line_lit() { ! info_line_black; }
# press_until CONDITION ACTION...: the action again until the condition holds, for
# actions that change nothing more once they have acted (a press during the pressed
# look of an earlier one is ignored).
press_until() {
  local condition=$1 tries
  shift
  for tries in 1 2 3 4 5 6 7 8 9 10; do
    "$@"
    if wait_until 1 "$condition" 2>/dev/null; then return 0; fi
  done
  "$condition"
}
# The pressed look is drawn before the transport acts, so once the action is seen,
# the button's normal look again means the feedback is over.
feedback_over() { wait_until 5 button_shows normal "$1" "$2"; }
stop_y=199
play_y=181

press_until info_line_black xdotool key v
check "V stops: the information line blank" "$(info_line_black && echo blank)" blank
feedback_over 2 $stop_y
xdotool key space
eventually "Space while stopped plays" info_line_lit
feedback_over 1 $play_y
press_until info_line_black xdotool key XF86AudioStop
check "media stop stops" "$(info_line_black && echo blank)" blank
feedback_over 2 $stop_y
xdotool key XF86AudioPlay
eventually "media play while stopped plays" info_line_lit
feedback_over 1 $play_y
xdotool key m
eventually "M: the switch shows mono" button_shows pressed 4 145

# At scale 3 the stop button's hit area starts at window pixel (801, 603) and the
# play button's ends at (845, 587).
press_until info_line_black click_at $((267 * scale)) $((201 * scale))
check "click on the first window pixel of stop's hit area" "$(info_line_black && echo blank)" blank
feedback_over 2 $stop_y
press_until info_line_lit click_at $((281 * scale + scale - 1)) $((195 * scale + scale - 1))
check "click on the last window pixel of play's hit area" "$(info_line_lit && echo playing)" playing
# No drag starts while a press still shows.
feedback_over 1 $play_y

before=$(window_origin)
origin_moved() { [ "$(window_origin)" != "$before" ]; }
xdotool mousemove $((${before%,*} + 267 * scale - 1)) $((${before#*,} + 165 * scale)) mousedown 1
xdotool mousemove_relative -- 40 30
wait_until 5 origin_moved || true
xdotool mouseup 1
check "a press one window pixel left of it drags the window" "$(window_origin)" \
  "$((${before%,*} + 40)),$((${before#*,} + 30))"

xdotool key Escape
await_exit 5
check "Escape: status" "$app_status" 0

[ "$failures" -eq 0 ]
