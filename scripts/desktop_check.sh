#!/usr/bin/env bash
# Starts the music disk on a virtual X display with a window manager and checks the
# desktop window: the skin shown pixel for pixel, quitting with Escape and with the
# close hot spot (status 0), dragging, minimising and restoring.
# Not part of scripts/test.sh: it needs an X server, a window manager and X tools.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh xvfb openbox xdotool imagemagick x11-utils
scripts/build.sh build >/dev/null
work=$(mktemp -d)
display=:${VOLMIRA_CHECK_DISPLAY:-97}
Xvfb "$display" -screen 0 800x600x24 >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
sleep 1
openbox >/dev/null 2>&1 &
openbox_pid=$!
trap 'kill $openbox_pid $xvfb_pid 2>/dev/null; rm -rf "$work"' EXIT
sleep 1
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

# The window is centred: ((800 - 286) >> 1, (600 - 236) >> 1).
left=257
top=182
failures=0
check() {
  if [ "$2" = "$3" ]; then echo "ok   $1"; else echo "FAIL $1: got $2, expected $3"; failures=$((failures + 1)); fi
}
start() {
  build/volmira &
  app_pid=$!
  sleep 1.5
  window=$(xdotool search --name "Volmira by KVR" | head -1)
}
finish() {
  local status=0
  wait "$app_pid" || status=$?
  echo "$status"
}
position() { xdotool getwindowgeometry "$window" | awk '/Position/ {print $2}'; }
state() { xprop -id "$window" WM_STATE | awk '/window state/ {print $3}'; }

# The skin outside the areas the show draws in: the effect area and the information line.
mkdir "$work/previews"
build/volmira-previews "$work/previews" >/dev/null
show_areas=(-fill black -draw "rectangle 5,39 260,230" -draw "rectangle 15,23 270,29")
convert "$work/previews/skin.png" -fill white -draw "line 2,234 283,234" "${show_areas[@]}" \
  "$work/expected.png"

start
check "window geometry" "$(xdotool getwindowgeometry "$window" | awk '/Geometry/ {print $2}')" 286x236
check "window centred" "$(position)" "$left,$top"
import -window root "$work/screen.png"
convert "$work/screen.png" -crop "286x236+$left+$top" +repage "${show_areas[@]}" "$work/shown.png"
check "skin pixels differing" "$(compare -metric AE "$work/shown.png" "$work/expected.png" null: 2>&1 || true)" 0
xdotool key Escape
check "Escape exit status" "$(finish)" 0

start
xdotool mousemove $((left + 100)) $((top + 100)) mousedown 1
sleep 0.2
xdotool mousemove $((left + 150)) $((top + 130))
sleep 0.2
xdotool mouseup 1
sleep 0.2
check "dragged to" "$(position)" "$((left + 50)),$((top + 30))"
left=$((left + 50))
top=$((top + 30))
xdotool mousemove $((left + 270)) $((top + 60)) click 1
sleep 0.5
check "minimise hot spot" "$(state)" Iconic
xdotool windowmap "$window"
sleep 1
check "restored" "$(state)" Normal
xdotool mousemove $((left + 270)) $((top + 40)) click 1
check "close hot spot exit status" "$(finish)" 0

[ "$failures" -eq 0 ]
