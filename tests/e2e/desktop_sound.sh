#!/usr/bin/env bash
# The music disk as a user meets it: build/volmira on an X display with a window
# manager, playing through a PulseAudio server whose null sink is recorded. The
# window's place, size and skin, the show moving, every button acting, Escape
# ending it, and every recorded sample equal to volmira-render's.
#   desktop_sound.sh BUILD_DIR RECORDING_CHECK
set -euo pipefail
source "$(dirname "$0")/servers.sh" "$1"
recording_check=$2
recording=$work/recording.raw

start_recorded_disk "$recording"

check "window size" "$(xdotool getwindowgeometry "$window" | awk '/Geometry/ {print $2}')" 286x236
# Centred on the 800 × 600 screen: ((800 - 286) >> 1, (600 - 236) >> 1).
check "window centred" "$(window_origin)" 257,182

# The skin outside the areas the show draws in: the effect area and the information line.
expected_skin "$build/volmira-previews" "$work" "$work/expected.png"
skin_differences() {
  window_picture "$work/shown.png"
  outside_show "$work/shown.png" "$work/masked.png"
  differing "$work/masked.png" "$work/expected.png"
}
skin_shown() { [ "$(skin_differences)" = 0 ]; }
wait_until 10 skin_shown || true
check "skin pixels differing outside the show" "$(skin_differences)" 0

wait_for_show && check "the show moves" yes yes || check "the show moves" no yes

# The information line: one colour when blank; while a title stands, exactly the
# picture volmira-headless shows of it.
standing_title "$work/title-114.png"
standing_title "$work/title-102.png" --click next@1
info_blank() {
  info_line "$work/info.png"
  [ "$(convert "$work/info.png" -format %k info:)" = 1 ]
}
expect_info "the title of tune 114 stands" info_is "$work/title-114.png"

button() { # a click at the centre of the button's hit area
  case $1 in
    mode) click_at 274 152 ;; prev) click_at 274 171 ;; play) click_at 274 189 ;;
    stop) click_at 274 207 ;; next) click_at 274 224 ;;
  esac
}
# Sound while the first tune plays, in stereo and then in mono, and the silence of a
# stop are compared with the renderings below; after a stop the chip goes on from
# the state the tunes before left, which no fresh rendering has.
wait_recorded "$recording" 3
button mode
wait_recorded "$recording" 3
button stop
expect_info "information line blank after stop" info_blank
wait_recorded "$recording" 2
button play
expect_info "the title of tune 114 stands again after play" info_is "$work/title-114.png"
button next
expect_info "next: the title of tune 102 stands" info_is "$work/title-102.png"
button prev
expect_info "previous: the title of tune 114 stands" info_is "$work/title-114.png"

xdotool key Escape
await_exit "$exit_seconds"
check "Escape ends the program with status 0 within a second" "$app_status" 0
stop_recording

for render in "114 --tune 114" "114-mono --tune 114 --mono"; do
  set -- $render
  "$build/volmira-render" "${@:2}" --frames 1500 --out "$work/$1.wav"
done
# The device adds silence while nothing is queued: each such gap is counted.
if "$recording_check" --gaps-allowed "$recording" after-silence:"$work/114.wav" mono:"$work/114-mono.wav" \
  silence sound; then
  check "recording equals the renderings" yes yes
else
  check "recording equals the renderings" no yes
fi
[ "$failures" -eq 0 ] || {
  cat "$work/volmira.err"
  false
}
