#!/usr/bin/env bash
# Files dropped on the real window as a file manager drops them (XDND): the first
# starts at once, in the place of the tune playing, sample for sample as
# volmira-render plays it, and its title stands in the information line.
#   drop_files.sh BUILD_DIR RECORDING_CHECK XDND_DROP
set -euo pipefail
source "$(dirname "$0")/servers.sh" "$1"
recording_check=$2
xdnd_drop=$3
recording=$work/recording.raw

# The first file's sound is its levels alone, so that it sounds as a fresh
# rendering whatever played before it.
python3 "$(dirname "$0")/levels_ym.py" "$work/levels.ym"
"$build/volmira-render" --tune 102 --format psg --out "$work/second.psg"

start_display
start_window_manager
start_sound_server
start_recording "$recording"
start_volmira
standing_title "$work/title-levels.png" "$work/levels.ym" "$work/second.psg"

wait_recorded "$recording" 2
if "$xdnd_drop" "$window" "$work/levels.ym" "$work/second.psg"; then
  check "the window takes the drop" yes yes
else
  check "the window takes the drop" no yes
fi
expect_info "the first dropped file's title stands" info_is "$work/title-levels.png"
wait_recorded "$recording" 2

xdotool key Escape
await_exit "$exit_seconds"
check "Escape ends the program with status 0" "$app_status" 0
stop_recording

check_levels_follow "the dropped file plays where the tune before stops" "$recording" "$work/levels.ym"
[ "$failures" -eq 0 ] || {
  cat "$work/volmira.err"
  false
}
