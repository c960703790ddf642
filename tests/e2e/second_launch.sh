#!/usr/bin/env bash
# A second `volmira FILE...` while a disk runs, started in another folder with paths
# relative to it, as a file manager's "Open with" does: it ends at once with status
# 0, telling on its own terminal of the unreadable file by its whole path, and the
# running disk plays the others: the first in the place of the tune playing, sample
# for sample as volmira-render plays it. Its minimised window comes back, and there
# is still one window and one stream. A second launch of nothing playable says why
# and ends with status 1, and the disk plays on. The media controls' OpenUri plays a
# local file's URI the same way, refuses a file that cannot play with an error, and
# other URIs. A disk that does not answer in time is taken for none, as before.
# Launches started together, one a file, as the desktop may start them, make one
# disk that plays their files as one list, in order.
#   second_launch.sh BUILD_DIR RECORDING_CHECK
set -euo pipefail
source "$(dirname "$0")/servers.sh" "$1"
recording_check=$2
recording=$work/recording.raw
tunes=$work/tunes

player() { playerctl --player=volmira "$@" 2>/dev/null; }
title_is() { [ "$(player metadata title)" = "$1" ]; }
windows() { xdotool search --onlyvisible --name '^Volmira by KVR$' 2>/dev/null | wc -l; }
shown() { [ "$(windows)" = "$1" ]; }
expect_title() { # WHAT TITLE
  if wait_until 10 title_is "$2"; then check "$1" "$2" "$2"; else
    check "$1" "$(player metadata title)" "$2"
  fi
}
disk_call() {
  dbus-send --session --print-reply --dest=org.mpris.MediaPlayer2.volmira /org/mpris/MediaPlayer2 \
    "$@" 2>/dev/null
}

mkdir "$tunes"
# Its sound is its levels alone, so that it sounds as a fresh rendering whatever
# played before it.
python3 "$(dirname "$0")/levels_ym.py" "$tunes/levels.ym"
"$build/volmira-render" --tune 102 --format psg --frames 500 --out "$tunes/second.psg"

start_disk_on_bus "$recording"
expect_title "the disk is on the bus" "$(sed -n 's/^title "\(.*\)"$/\1/p' \
  "$(dirname "$0")/../../assets/songs/114.song" | sed 's/ *$//')"
wait_recorded "$recording" 2

click_at 274 62
wait_until 10 shown 0
first=$app
(cd "$tunes" && exec "$build/volmira" missing.ym levels.ym second.psg) 2>"$work/second.err" &
app=$!
started+=($app)
await_exit 10
check "the second launch ends with status 0" "$app_status" 0
check "and tells of the unreadable file by its whole path" "$(cat "$work/second.err")" \
  "volmira: $tunes/missing.ym: cannot read the file"
app=$first
expect_title "the running disk plays the first readable file" "Levels Dropped In"
check "which says nothing of it" "$(cat "$work/volmira.err")" ""
if wait_until 10 shown 1; then check "its window comes back" yes yes; else
  check "its window comes back" no yes
fi
check "one stream" "$(pactl list short sink-inputs | wc -l)" 1
wait_recorded "$recording" 2
stop_recording

player next
expect_title "the handed files are its playlist" second.psg
check "it names the file scheme as the one it opens" "$(disk_call \
  org.freedesktop.DBus.Properties.Get string:org.mpris.MediaPlayer2 string:SupportedUriSchemes |
  grep -o '"[a-z]*"' | tr '\n' ' ')" '"file" '
mkdir "$work/notes"
echo "not a tune" >"$work/notes/a.txt"
"$build/volmira" "$tunes/missing.ym" "$work/notes" 2>"$work/nothing.err" &
app=$!
started+=($app)
await_exit 10
check "a second launch of nothing playable ends with status 1" "$app_status" 1
check "and says why" "$(cat "$work/nothing.err")" "volmira: $tunes/missing.ym: cannot read the file
volmira: $work/notes: no tune files in this folder"
app=$first
check "the disk plays on" "$(player metadata title)" second.psg
player open "$tunes/levels.ym"
expect_title "playerctl open plays a local file" "Levels Dropped In"
disk_call org.mpris.MediaPlayer2.Player.OpenUri string:"file://$tunes/missing.ym" >/dev/null &&
  check "OpenUri refuses a file that cannot play" no yes ||
  check "OpenUri refuses a file that cannot play" yes yes
check "and the disk plays on" "$(player metadata title)" "Levels Dropped In"
disk_call org.mpris.MediaPlayer2.Player.OpenUri string:https://example.org/levels.ym >/dev/null &&
  check "OpenUri refuses a URI of another scheme" no yes ||
  check "OpenUri refuses a URI of another scheme" yes yes
check "still one window" "$(windows)" 1

# A disk that holds the name but does not answer within 2 s is taken for none: the
# second plays its files on its own, under a name of its own.
first=$app
kill -STOP "$first"
"$build/volmira" "$tunes/levels.ym" 2>"$work/alone.err" &
app=$!
started+=($app)
alone_title() { playerctl --player="volmira.instance$app" metadata title 2>/dev/null; }
alone_title_is() { [ "$(alone_title)" = "$1" ]; }
if wait_until "$server_ready_seconds" shown 2; then
  check "a stuck disk: the second opens its own window" yes yes
else
  check "a stuck disk: the second opens its own window" no yes
fi
if wait_until 10 alone_title_is "Levels Dropped In"; then
  check "and plays its file under its own name" yes yes
else
  check "and plays its file under its own name" "$(alone_title)" "Levels Dropped In"
fi
kill -CONT "$first"
dbus-send --session --print-reply --dest="org.mpris.MediaPlayer2.volmira.instance$app" \
  /org/mpris/MediaPlayer2 org.mpris.MediaPlayer2.Quit >/dev/null || true
await_exit "$exit_seconds"
check "it ends as a disk does" "$app_status" 0
app=$first

xdotool key Escape
await_exit "$exit_seconds"
check "Escape ends the program with status 0" "$app_status" 0
check_levels_follow "the handed file plays where the tune before stops" "$recording" "$tunes/levels.ym"

# Two launches started together, a file each, as the desktop may open two files:
# one disk, which plays their files as one list in the order they were started.
released() { ! playerctl --list-all 2>/dev/null | grep -qx volmira; }
wait_until 10 released
"$build/volmira" "$tunes/levels.ym" 2>"$work/together-1.err" &
one=$!
"$build/volmira" "$tunes/second.psg" 2>"$work/together-2.err" &
two=$!
started+=($one $two)
listed() { playerctl --list-all 2>/dev/null | grep -qx volmira; }
wait_until "$server_ready_seconds" listed
expect_title "launches together: the first file plays" "Levels Dropped In"
player next
expect_title "and then the other launch's" second.psg
check "in one window" "$(windows)" 1
player next
expect_title "one list: then the first again" "Levels Dropped In"
disk_call org.mpris.MediaPlayer2.Quit >/dev/null
for app in $one $two; do
  await_exit 10
  check "each launch ends with status 0" "$app_status" 0
done
[ "$failures" -eq 0 ] || {
  cat "$work/volmira.err"
  false
}
