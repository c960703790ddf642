#!/usr/bin/env bash
# build/volmira as the desktop's media controls meet it, on a session bus of its
# own: playerctl lists it, reads its tune and status and drives it as the buttons
# do; dbus-monitor sees its PropertiesChanged signals, also at a tune's natural
# end; a second launch raises the first and ends with status 0; and without a
# session bus it plays as before, saying nothing. Every command is acted on, in
# order, however quickly the next follows: none is lost to the pressed look of the
# one before.
#   media_controls.sh BUILD_DIR RECORDING_CHECK
set -euo pipefail
source "$(dirname "$0")/servers.sh" "$1"
recording_check=$2
songs=$(dirname "$0")/../../assets/songs
recording=$work/recording.raw

# A tune's own title line, as its song gives it, without the padding.
song_title() { sed -n 's/^title "\(.*\)"$/\1/p' "$songs/$1.song" | sed 's/ *$//'; }
player() { playerctl --player=volmira "$@" 2>/dev/null; }
# A method of the root interface, or the value of one of its properties.
root_call() {
  dbus-send --session --print-reply --dest=org.mpris.MediaPlayer2.volmira /org/mpris/MediaPlayer2 \
    "$@" 2>/dev/null
}
root_property() {
  root_call org.freedesktop.DBus.Properties.Get string:org.mpris.MediaPlayer2 string:"$1" |
    awk '/variant/ {$1 = ""; print substr($0, 2)}'
}
# Once a disk has ended, the bus lets its name go: the next one can take it.
released() { ! playerctl --list-all 2>/dev/null | grep -q '^volmira'; }
listed() { playerctl --list-all 2>/dev/null | grep -qx volmira; }
is() { [ "$(player "${@:1:$#-1}")" = "${!#}" ]; } # is COMMAND... VALUE
expect() { # WHAT COMMAND... VALUE: the player answers VALUE within 10 s
  local what=$1
  shift
  if wait_until 10 is "$@"; then check "$what" "${!#}" "${!#}"; else
    check "$what" "$(player "${@:1:$#-1}")" "${!#}"
  fi
}
# Records the player's PropertiesChanged signals into FILE from now on.
start_monitor() {
  dbus-monitor --session "type='signal',interface='org.freedesktop.DBus.Properties',\
member='PropertiesChanged',path='/org/mpris/MediaPlayer2'" >"$1" 2>/dev/null &
  started+=($!)
  # It reports the name it took before anything it watches.
  wait_until 10 grep -q NameAcquired "$1"
}
signalled_title() { grep -A40 PropertiesChanged "$1" | grep -q "string \"$2\""; }

start_disk_on_bus "$recording"
title_114=$(song_title 114)
title_102=$(song_title 102)
standing_title "$work/title-102.png" --click next@1

if wait_until 10 listed; then check "playerctl lists the disk" yes yes; else
  check "playerctl lists the disk" no yes
fi
expect "status at start" status Playing
expect "the first tune's title" metadata title "$title_114"
check "its artist and album" "$(player metadata --format '{{artist}} / {{album}}')" "KVR / Volmira"
frames_114=$(od -An -tu2 -j4 -N2 "$(dirname "$0")/../../assets/data/114.bin" | tr -d ' ')
check "its length" "$(player metadata mpris:length)" $((frames_114 * 20000))
prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
check "its art, the installed icon" "$(player metadata mpris:artUrl)" \
  "file://$prefix/share/icons/hicolor/256x256/apps/volmira.png"
check "identity" "$(root_property Identity)" 'string "Volmira"'
check "desktop entry" "$(root_property DesktopEntry)" 'string "org.volmira.Volmira"'
check "can quit and raise" "$(root_property CanQuit) $(root_property CanRaise)" \
  "boolean true boolean true"
wait_recorded "$recording" 3

start_monitor "$work/signals.txt"
stop_recording
player next
expect "next: the second tune's title" metadata title "$title_102"
expect_info "next: the second tune's title stands on the information line" info_is "$work/title-102.png"
if signalled_title "$work/signals.txt" "$title_102"; then check "next signals the new metadata" yes yes; else
  check "next signals the new metadata" no yes
fi
player stop
expect "status after stop" status Stopped
wait_until 10 grep -q '"Stopped"' "$work/signals.txt" && check "stop signals" yes yes || check "stop signals" no yes
# What was queued before the stop plays out within its first second; the next is silent.
start_recording "$work/stopped.raw"
wait_recorded "$work/stopped.raw" 2
stop_recording
tail -c 176400 "$work/stopped.raw" >"$work/stopped-second.raw"
has_sound "$work/stopped-second.raw" && check "stop silences the sound" no yes ||
  check "stop silences the sound" yes yes
start_recording "$work/played.raw"
player play
expect "status after play" status Playing
wait_until 10 grep -q '"Playing"' "$work/signals.txt" && check "play signals" yes yes ||
  check "play signals" no yes
wait_until 10 has_sound "$work/played.raw" && check "play brings the sound back" yes yes ||
  check "play brings the sound back" no yes
stop_recording

# Commands in quick succession, each acted on in its order.
entry_title() { # the title of playlist entry N
  local playlist=(114 102 103 104 111 112 113 101 115 116 117 118 119 120 121 122 123 124 126 125 127 129 130 131 132 133)
  song_title "${playlist[$1]}"
}
player stop
player play
expect "stop and at once play: playing" status Playing
expect "the same tune" metadata title "$title_102"
player previous
expect "previous: the first tune" metadata title "$title_114"
player previous
expect "previous from the first: the last" metadata title "$(entry_title 25)"
for ((i = 0; i < 200; ++i)); do player next; done
expect "200 nexts move 200 tunes on" metadata title "$(entry_title $(((25 + 200) % 26)))"
player next
player previous
expect "next and at once previous: the same tune" metadata title "$(entry_title $(((25 + 200) % 26)))"
expect "playing" status Playing
check "its types are the menu entry's" \
  "$(root_call org.freedesktop.DBus.Properties.Get string:org.mpris.MediaPlayer2 \
    string:SupportedMimeTypes | grep -o '"[^"]*"' | tr -d '"' | tr '\n' ';')" \
  "$(sed -n 's/^MimeType=//p' "$(dirname "$0")/../../packaging/org.volmira.Volmira.desktop")"

# A second launch, the window minimised: it comes back, and the second process ends.
click_at 274 62
wait_until 10 bash -c '! xdotool search --onlyvisible --name "^Volmira by KVR$" >/dev/null'
first=$app
"$build/volmira" 2>"$work/second.err" &
second=$!
started+=($second)
app=$second
await_exit 10
check "a second launch ends with status 0" "$app_status" 0
app=$first
if wait_until 10 find_window; then check "and raises the first window" yes yes; else
  check "and raises the first window" no yes
fi
check "one window" "$(xdotool search --onlyvisible --name '^Volmira by KVR$' | wc -l)" 1
check "one stream" "$(pactl list short sink-inputs | wc -l)" 1

root_call org.mpris.MediaPlayer2.Quit >/dev/null
await_exit "$exit_seconds"
check "Quit ends the program with status 0" "$app_status" 0
"$build/volmira-render" --tune 114 --frames 1500 --out "$work/114.wav"
if "$recording_check" --gaps-allowed "$recording" after-silence:"$work/114.wav"; then
  check "the first tune plays as rendered" yes yes
else
  check "the first tune plays as rendered" no yes
fi

# A tune's natural end: a three-second tune file, then another.
"$build/volmira-render" --tune 114 --format psg --frames 150 --out "$work/short.psg"
"$build/volmira-render" --tune 102 --format psg --frames 500 --out "$work/next.psg"
wait_until 10 released
start_monitor "$work/end-signals.txt"
start_volmira "$work/short.psg" "$work/next.psg"
expect "the short tune plays" metadata title short.psg
if wait_until 20 signalled_title "$work/end-signals.txt" next.psg; then
  check "its natural end signals the next tune's metadata" yes yes
else
  check "its natural end signals the next tune's metadata" no yes
fi
expect "and the next tune plays" metadata title next.psg
root_call org.mpris.MediaPlayer2.Quit >/dev/null
await_exit "$exit_seconds"

# No session bus: the disk plays as before, and says nothing about it.
start_recording "$work/no-bus.raw"
DBUS_SESSION_BUS_ADDRESS=unix:path=$work/no-bus start_volmira
wait_for_show && check "without a bus the show moves" yes yes || check "without a bus the show moves" no yes
wait_recorded "$work/no-bus.raw" 2
xdotool key Escape
await_exit "$exit_seconds"
stop_recording
check "without a bus it ends with status 0" "$app_status" 0
if "$recording_check" --gaps-allowed "$work/no-bus.raw" after-silence:"$work/114.wav"; then
  check "without a bus it plays" yes yes
else
  check "without a bus it plays" no yes
fi
check "without a bus nothing on stderr" "$(cat "$work/volmira.err")" ""
[ "$failures" -eq 0 ] || {
  cat "$work/volmira.err"
  false
}
