#!/usr/bin/env bash
# Seeking in build/volmira as the desktop's media controls and its keys do it, on
# a session bus of its own: CanSeek, playerctl's position to a time and by an
# offset, the Seeked signal, the keys J and L, and the position as the player
# counts it, which starts again from 0 when play follows stop; and Previous, the
# first thing asked, goes back to the playlist's last tune.
#   media_seek.sh BUILD_DIR
set -euo pipefail
source "$(dirname "$0")/servers.sh" "$1"
songs=$(dirname "$0")/../../assets/songs

song_title() { sed -n 's/^title "\(.*\)"$/\1/p' "$songs/$1.song" | sed 's/ *$//'; }
player() { playerctl --player=volmira "$@" 2>/dev/null; }
player_property() {
  dbus-send --session --print-reply --dest=org.mpris.MediaPlayer2.volmira /org/mpris/MediaPlayer2 \
    org.freedesktop.DBus.Properties.Get string:org.mpris.MediaPlayer2.Player string:"$1" 2>/dev/null |
    awk '/variant/ {$1 = ""; print substr($0, 2)}'
}
listed() { playerctl --list-all 2>/dev/null | grep -qx volmira; }
is() { [ "$(player "${@:1:$#-1}")" = "${!#}" ]; } # is COMMAND... VALUE
# The position, in whole seconds, lies within FROM..TO.
position_within() {
  local seconds
  seconds=$(player position) || return 1
  seconds=${seconds%.*}
  [ "$seconds" -ge "$1" ] && [ "$seconds" -le "$2" ]
}
expect_position() { # WHAT FROM TO
  if wait_until 10 position_within "$2" "$3"; then check "$1" yes yes; else
    check "$1" "$(player position) s" "$2 to $3 s"
  fi
}

start_disk_on_bus "$work/recording.raw"
wait_until 10 listed
wait_until 10 is metadata title "$(song_title 114)"
check "can seek" "$(player_property CanSeek)" "boolean true"

player previous
if wait_until 10 is metadata title "$(song_title 133)"; then check "previous at the first tune: the last" yes yes
else check "previous at the first tune: the last" "$(player metadata title)" "$(song_title 133)"; fi

dbus-monitor --session "type='signal',interface='org.mpris.MediaPlayer2.Player',member='Seeked'" \
  >"$work/seeked.txt" 2>/dev/null &
started+=($!)
wait_until 10 grep -q NameAcquired "$work/seeked.txt"
player position 30
expect_position "position 30: there" 30 31
if wait_until 10 grep -q "int64 3[01][0-9]\{6\}$" "$work/seeked.txt"; then check "the seek signals Seeked" yes yes
else check "the seek signals Seeked" "$(grep int64 "$work/seeked.txt" | tail -1)" "int64 30......"; fi
player position 10-
expect_position "position 10-: ten seconds back" 20 21
xdotool key --window "$window" l
expect_position "L: ten seconds on" 30 32
xdotool key --window "$window" j
expect_position "J: ten seconds back" 20 22

# Pressed again while the last press's look still holds presses back; a second
# stop or play changes nothing.
pressed_to() { player "$1" && wait_until 1 is status "$2" 2>/dev/null; } # pressed_to METHOD STATUS
wait_until 10 pressed_to stop Stopped
check "stopped, the position is 0" "$(player position)" "0.000000"
wait_until 10 pressed_to play Playing
expect_position "play after stop: the position starts again" 0 2

root_call() {
  dbus-send --session --print-reply --dest=org.mpris.MediaPlayer2.volmira /org/mpris/MediaPlayer2 "$@"
}
root_call org.mpris.MediaPlayer2.Quit >/dev/null
await_exit "$exit_seconds"
check "Quit ends the program with status 0" "$app_status" 0
[ "$failures" -eq 0 ] || {
  cat "$work/volmira.err"
  false
}
