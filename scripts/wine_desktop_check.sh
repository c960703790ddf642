#!/usr/bin/env bash
# Runs build/windows/volmira.exe under Wine on a virtual X display of its own and
# checks the real program:
# - the Win32 window tests of the unit tests (every window message as the
#   application gets it, one minimise for each request), which need a display;
# - with a PulseAudio null sink of its own: the window "Volmira by KVR" appears
#   centred at 286 × 236, with the disk's 16 and 32 pixel icons, showing the skin
#   pixel for pixel outside the show's areas;
#   the show moves; the first tune's title comes in, and a click on next brings the
#   next tune's; a drag moves the window, and the mouse moving on after the release
#   leaves it put; a click on the minimise spot and one activation bring the window
#   back to stay, three times in a row; a second volmira.exe ends at once with status
#   0, leaving one window, brought to the front, and one sound stream; covered by
#   another program's window, the disk comes to the front for a second copy; one
#   started with a file hands it over to be played, one of nothing playable names
#   the file on its stderr and ends with status 1; three started together, one
#   after another, each with a file, give one list in the order they were started
#   (and again with no disk running, one of them becoming the disk);
#   Escape ends it with status 0;
#   what it played, recorded from the sink, is volmira-render --tune 114 from its
#   first sample, sample for sample, for a minute; then, given two tune files, it
#   shows the first one's title and plays it from its first sample as
#   volmira-render --file does, and two files
#   dropped on it (XDND, which Wine turns into WM_DROPFILES), the first LHA-packed, do
#   the same;
# - the installer, for every user and for the user alone: its files, Start-menu
#   entry, uninstall entry and file types, a tune file opened through the shell,
#   and a silent uninstall that leaves every key it wrote as it was;
# - at 120, 144 and 168 pixels per inch the window is 286 × 236, 572 × 472 and
#   572 × 472;
# - at 192 pixels per inch (LogPixels in the prefix): the window is 572 × 472, every
#   skin pixel a clean 2 × 2 block, and a click on the last pixel of next's hit area
#   brings the next tune's title; --scale 1 still gives 286 × 236;
# - with no sound server: the "waveOutOpen FAILED!" box captioned "bug..." appears
#   with no disk window behind it, and once it is dismissed the process ends with
#   status 1;
# - with no standard output to write to: --help shows the usage in a box, and the
#   process ends with status 0 once it is dismissed.
# Needs build/ (scripts/build.sh build) and build/windows/ (scripts/build-windows.sh).
# VOLMIRA_SHOTS=DIR keeps the screenshots there.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh xvfb openbox xdotool imagemagick x11-utils pulseaudio pulseaudio-utils python3 \
  procps
root=$PWD
# The end-to-end tests' helpers and servers; the program they follow, $app, is Wine's.
source tests/e2e/servers.sh "$root/build"
trap 'wineserver -k 2>/dev/null || true; stop_started' EXIT
shots=${VOLMIRA_SHOTS:-$work/shots}
mkdir -p "$shots" "$work/runtime"
chmod 700 "$work/runtime"
# A prefix of its own, kept in the build tree: its desktop process is tied to this
# display, never to a display-less unit test run.
export WINEPREFIX=$root/build/windows/wine-desktop-prefix WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export XDG_RUNTIME_DIR=$work/runtime
unset PULSE_SERVER

quietly() { "$@" >/dev/null 2>&1; }
# wait_for SECONDS COMMAND...: wait_until, with the command's output and the
# time-out notice left out; the checks that follow say what failed.
wait_for() { wait_until "$1" quietly "${@:2}" 2>/dev/null; }

# --- the X display, picked by the server, and a window manager
start_display 800x600
start_window_manager
[ -f "$WINEPREFIX/system.reg" ] || wineboot --init >/dev/null 2>&1
# pixels_per_inch N: the screen's pixel density as the programs of the prefix see it.
pixels_per_inch() {
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
}
pixels_per_inch 96

# --- the backend's translation of every window message, which needs a display
window_tests=0
wine build/windows/tests/volmira_tests.exe --gtest_filter='Win32PlatformTest.*' \
  >"$work/window-tests.log" 2>&1 || window_tests=$?
check "the Win32 window tests" "$window_tests" 0
[ "$window_tests" = 0 ] || cat "$work/window-tests.log"

# --- what the window must show, from the Linux tools: the skin with its white line
# outside the effect area and the information line, and the information line with
# each of the first two tunes' titles standing in it.
expected_skin build/volmira-previews "$work" "$work/skin.png"
info_line=(-crop 256x7+15+23 +repage)
build/volmira-headless --frames 400 --snapshot 400 --out-dir "$work/first" >/dev/null
build/volmira-headless --frames 400 --click next@2 --snapshot 400 --out-dir "$work/next" >/dev/null
convert "$work/first/frame-400.png" "${info_line[@]}" "$work/first-title.png"
convert "$work/next/frame-400.png" "${info_line[@]}" "$work/next-title.png"
# The file a second copy hands over, and its title.
build/volmira-render --tune 102 --format ym --out "$work/handed.ym"
build/volmira-headless --frames 400 --snapshot 400 --out-dir "$work/handed" "$work/handed.ym" >/dev/null
convert "$work/handed/frame-400.png" "${info_line[@]}" "$work/handed-title.png"
# The files of three copies started together, each with its own title.
for tune in 1 2 3; do
  build/volmira-render --tune $((110 + tune)) --format ym --out "$work/gather-$tune.ym"
  build/volmira-headless --frames 400 --snapshot 400 --out-dir "$work/gather-$tune" \
    "$work/gather-$tune.ym" >/dev/null
  convert "$work/gather-$tune/frame-400.png" "${info_line[@]}" "$work/gather-$tune-title.png"
done

window_geometry=""
left=0
top=0
window_with_geometry() {
  find_window || return 1
  window_geometry=$(xdotool getwindowgeometry "$window" | awk '/Geometry/ {print $2}')
  read -r left top < <(xdotool getwindowgeometry "$window" | awk -F'[ ,]+' '/Position/ {print $3, $4}')
}
# screenshot NAME: the window's 286 × 236 pixels as NAME.png.
screenshot() { window_picture "$shots/$1.png"; }
skin_shown() {
  screenshot skin
  outside_show "$shots/skin.png" "$work/skin-shown.png"
  [ "$(differing "$work/skin-shown.png" "$work/skin.png")" = 0 ]
}
title_shown() {
  screenshot title
  convert "$shots/title.png" "${info_line[@]}" "$work/title-shown.png"
  [ "$(differing "$work/title-shown.png" "$1")" = 0 ]
}
position() { xdotool getwindowgeometry "$window" | awk '/Position/ {print $2}'; }
# window_icons_are_the_disks: "yes" when the icons Wine gives the window manager
# (the window class's large and small icons) hold the disk's 16 and 32 pixel icons,
# pixel for pixel, opaque.
window_icons_are_the_disks() {
  local size
  for size in 16 32; do convert "assets/icons/volmira-$size.png" -depth 8 "rgb:$work/icon-$size.rgb"; done
  xprop -id "$window" -notype 32c _NET_WM_ICON | python3 -c '
import sys
values = [int(v) for v in sys.stdin.read().split("=", 1)[1].replace(",", " ").split()]
icons, at = {}, 0
while at + 2 <= len(values):
    width, height = values[at], values[at + 1]
    icons[(width, height)] = values[at + 2:at + 2 + width * height]
    at += 2 + width * height
def expected(size):
    rgb = open(sys.argv[1] + "/icon-%d.rgb" % size, "rb").read()
    return [0xFF000000 | rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2] for i in range(0, len(rgb), 3)]
print("yes" if all(icons.get((s, s)) == expected(s) for s in (16, 32)) else "no: %s" % sorted(icons))
' "$work"
}
# in_front: the disk's window is the topmost one the window manager stacks, and its
# skin is seen whole. (Wine 8 leaves the keyboard focus of a managed window to the
# window manager: it raises the window, but cannot activate it in X.)
in_front() {
  [ "$(($(xprop -root _NET_CLIENT_LIST_STACKING | awk '{print $NF}')))" = "$window" ] && skin_shown
}
# escape_ends_it [PREFIX]: Escape in the window ends the program with status 0.
escape_ends_it() {
  xdotool windowactivate --sync "$window" key Escape
  await_exit 20
  check "${1:-}Escape exit status" "$app_status" 0
}
no_window() { # WHAT: the window did not come; the program is ended
  check "$1" no yes
  kill "$app" 2>/dev/null || true
}
window_mapped() { xwininfo -id "$window" 2>/dev/null | grep -q IsViewable; }
window_unmapped() { ! window_mapped; }
# stays_mapped SECONDS: yes when the window is mapped at every look over that time.
stays_mapped() {
  local deadline=$((SECONDS + $1))
  while [ "$SECONDS" -lt "$deadline" ]; do
    window_mapped || { echo no; return; }
    sleep 0.02
  done
  echo yes
}
position_is() { [ "$(position)" = "$1,$2" ]; }
# second_copy_ends NAME [ARGUMENT...]: another volmira.exe, started in the scratch
# folder with these arguments, ends at once with status 0.
second_copy_ends() {
  local first=$app
  (cd "$work" && exec wine "$root/build/windows/volmira.exe" "${@:2}") 2>>"$work/volmira.err" &
  app=$!
  await_exit 20
  check "$1 ends with status 0" "$app_status" 0
  kill "$app" 2>/dev/null || true
  app=$first
}

# started_together WHEN LEFT: three copies, started one after another by cmd's
# start (as Explorer starts one for each file selected), each with a file, end but
# for LEFT of them, and the disk plays their files as one list, in the order they
# were started: each file's title in turn, stepped through with next.
started_together() {
  local disk_exe tune gathered
  disk_exe=$(winepath -w "$root/build/windows/volmira.exe")
  for tune in 1 2 3; do
    printf 'start "" "%s" "%s"\r\n' "$disk_exe" "$(winepath -w "$work/gather-$tune.ym")"
  done >"$work/gather.bat"
  wine cmd /c "$(winepath -w "$work/gather.bat")" >/dev/null 2>>"$work/volmira.err"
  copies_ended() { [ "$(pgrep -fc "gather-[123]\.ym")" -le "$1" ]; }
  wait_for 30 copies_ended "$2" || true
  check "three copies started together, $1: they end" "$(copies_ended "$2" && echo yes)" yes
  wait_for 60 window_with_geometry || true
  gathered=no
  wait_for 20 title_shown "$work/gather-1-title.png" && gathered=yes
  for tune in 2 3; do
    [ "$gathered" = yes ] || break
    xdotool mousemove $((left + 274)) $((top + 224)) click 1
    gathered=no
    wait_for 20 title_shown "$work/gather-$tune-title.png" && gathered=yes
  done
  check "three copies started together, $1: their files play as one list, in order" "$gathered" yes
}

# --- with a sound server: a PulseAudio null sink, recorded from its monitor
pulseaudio -n --daemonize=no --exit-idle-time=-1 --log-target=stderr \
  -L "module-null-sink sink_name=volmira rate=44100 channels=2 format=s16le" \
  -L "module-native-protocol-unix auth-anonymous=1" 2>"$work/pulseaudio.log" &
pulseaudio_pid=$!
started+=($pulseaudio_pid)
wait_for 20 pactl info
# Recorded as the sound tests record, at a latency of 20 ms, and running before the
# disk starts. With a recorder at the server's default latency (2 s) joining as the
# disk starts, the server takes nothing from Wine's stream for up to 2 s after it
# starts, and Wine's output keeps only the last 200 ms of what it was given
# meanwhile: the first tune's first second or so is never heard.
start_recording "$work/played.raw"

wine build/windows/volmira.exe 2>"$work/volmira.err" &
app=$!
if wait_for 60 window_with_geometry; then
  check "window geometry" "$window_geometry" 286x236
  check "window centred" "$left,$top" "$(((800 - 286) >> 1)),$(((600 - 236) >> 1))"
  check "the window's icons, 16 and 32 pixels, are the disk's" "$(window_icons_are_the_disks)" yes
  wait_for 20 skin_shown || true
  check "skin pixels differing outside the show" \
    "$(differing "$work/skin-shown.png" "$work/skin.png")" 0
  moved=no
  wait_for_show && moved=yes
  check "the show moves" "$moved" yes
  # A minute of sound to compare before the click changes the tune, counted from
  # when the show runs: what was recorded before that is Wine's start-up silence.
  wait_recorded "$work/played.raw" 62 || true
  first=no
  wait_for 20 title_shown "$work/first-title.png" && first=yes
  check "first tune's title shown" "$first" yes
  cp "$shots/title.png" "$shots/first-title.png"
  xdotool mousemove $((left + 274)) $((top + 224)) click 1
  next=no
  wait_for 20 title_shown "$work/next-title.png" && next=yes
  check "a click on next shows the next tune's title" "$next" yes
  cp "$shots/title.png" "$shots/next-title.png"

  # A drag on the plain skin moves the window with the cursor.
  xdotool mousemove $((left + 100)) $((top + 100)) mousedown 1 mousemove $((left + 150)) $((top + 130))
  wait_for 10 position_is $((left + 50)) $((top + 30)) || true
  xdotool mouseup 1
  check "dragged by (50, 30)" "$(position)" "$((left + 50)),$((top + 30))"
  # Once the loop has run on, the mouse moving without the button held must not
  # take the window along: the release ended the drag.
  xdotool mousemove $((left + 190)) $((top + 170))
  wait_for_show || true
  check "the mouse moving on after the release leaves the window put" "$(position)" \
    "$((left + 50)),$((top + 30))"
  left=$((left + 50))
  top=$((top + 30))

  for round in 1 2 3; do
    xdotool mousemove $((left + 274)) $((top + 62)) click 1
    gone=no
    wait_for 10 window_unmapped && gone=yes
    check "minimise $round: the window goes" "$gone" yes
    xdotool windowactivate "$window" 2>/dev/null || true
    back=no
    wait_for 10 window_mapped && back=yes
    check "minimise $round: one activation brings it back" "$back" yes
    check "minimise $round: it stays for 2 s" "$(stays_mapped 2)" yes
  done

  # A second copy hands over to the running one and ends.
  xdotool mousemove $((left + 274)) $((top + 62)) click 1
  wait_for 10 window_unmapped || true
  second_copy_ends "a second copy"
  wait_for 10 window_mapped || true
  check "a second copy: the running window restored" "$(window_mapped && echo yes)" yes
  check "a second copy: one window" "$(xdotool search --onlyvisible --name '^Volmira by KVR$' | wc -l)" 1
  check "a second copy: the running window in front" "$(xdotool getactivewindow)" "$window"
  check "a second copy: one sound stream" "$(pactl list short sink-inputs | wc -l)" 1
  # Covered by another program's window, which has the focus, the disk comes to the
  # front for a second copy all the same.
  wine notepad >/dev/null 2>&1 &
  notepad=$!
  started+=($notepad)
  notepad_window=
  notepad_shown() { notepad_window=$(xdotool search --onlyvisible --name 'Notepad$' | head -1) && [ -n "$notepad_window" ]; }
  if wait_for 60 notepad_shown; then
    xdotool windowmove "$notepad_window" $((left - 20)) $((top - 20)) \
      windowsize "$notepad_window" 330 280 windowactivate --sync "$notepad_window"
    covered=no
    wait_for 10 test "$(xdotool getactivewindow)" = "$notepad_window" && covered=yes
    check "a covered disk: the other window in front" "$covered" yes
    second_copy_ends "a second copy of a covered disk"
    fronted=no
    wait_for 10 in_front && fronted=yes
    check "a second copy of a covered disk: the disk comes to the front" "$fronted" yes
  else
    check "the covering window appeared" no yes
  fi
  kill "$notepad" 2>/dev/null || true
  wait_for 20 sh -c "! xdotool search --onlyvisible --name 'Notepad\$'"
  # A second copy started with a file, named from its own folder, hands it over.
  second_copy_ends "a second copy with a file" handed.ym
  shown=no
  wait_for 20 title_shown "$work/handed-title.png" && shown=yes
  check "a second copy's file plays in the running disk, as a drop" "$shown" yes
  # A second copy of nothing playable says why where its user sees it, ends with
  # status 1 and leaves the disk playing.
  first=$app
  (cd "$work" && exec wine "$root/build/windows/volmira.exe" missing.ym) 2>"$work/nothing.err" &
  app=$!
  await_exit 20
  check "a second copy of nothing playable ends with status 1" "$app_status" 1
  check "and names the file on its stderr" \
    "$(grep -c '^volmira: missing.ym: cannot read the file' "$work/nothing.err")" 1
  kill "$app" 2>/dev/null || true
  app=$first
  check "the disk plays on" "$(title_shown "$work/handed-title.png" && echo yes)" yes
  # Three copies started together, as Explorer starts one for each file selected.
  started_together "with a disk running" 0

  escape_ends_it
else
  no_window "window appeared"
fi
stop_recording

# stretch_played RECORDING.raw RENDERING.wav: "yes" when what the sink played holds
# a second of the offline rendering, tune frame by tune frame (882 sample pairs):
# each frame is looked for, byte for byte, in the recording after the one found
# before it. Frames found at one distance from their place in the rendering, one
# after the other, are a stretch played sample for sample.
stretch_played() {
  python3 - "$1" "$2" <<'PY'
import sys
played = open(sys.argv[1], "rb").read()
riff = open(sys.argv[2], "rb").read()
at = 12
while riff[at:at + 4] != b"data":
    at += 8 + int.from_bytes(riff[at + 4:at + 8], "little")
rendered = riff[at + 8:at + 8 + int.from_bytes(riff[at + 4:at + 8], "little")]
frame = 882 * 4
frames = len(rendered) // frame
found, at = {}, 0
for f in range(frames):
    chunk = rendered[f * frame:(f + 1) * frame]
    if chunk == bytes(frame):
        continue
    k = played.find(chunk, at)
    while k >= 0 and k % 4:
        k = played.find(chunk, k + 1)
    if k >= 0:
        found[f] = k // 4 - f * 882
        at = k + frame
runs, run = [], None
for f in sorted(found):
    if run and f == run[1] + 1 and found[f] == run[2]:
        run[1] = f
    else:
        run = [f, f, found[f]]
        runs.append(run)
longest = max(runs, key=lambda r: r[1] - r[0], default=[0, -1, 0])
length = longest[1] - longest[0] + 1
print("yes" if length >= 50 else "no")
print("recorded %.2f s; %d tune frames found byte for byte, in %d stretches; the longest: "
      "frames %d to %d (%.2f s); the first found: frame %d"
      % (len(played) / 176400, len(found), len(runs), longest[0], longest[1], length / 50,
         min(found, default=-1)), file=sys.stderr)
PY
}
# heard_from_start RECORDING.raw RENDERING.wav SECONDS: "yes" when the recording
# begins with the rendering's first sound and goes on as the rendering for SECONDS
# (tests/e2e/heard_from_start.py: Wine's own short losses under load are counted).
heard_from_start() { python3 tests/e2e/heard_from_start.py "$@"; }
build/volmira-render --tune 114 --out "$work/rendered.wav" --frames 3100
check "the first tune is heard from its first sample for a minute as volmira-render --tune 114 plays it" \
  "$(heard_from_start "$work/played.raw" "$work/rendered.wav" 60)" yes

# --- tune files: given on the command line, then dropped on the window (XDND, which
# Wine hands the window as WM_DROPFILES). The dropped tune's sound is its levels
# alone, so that it sounds as its fresh rendering after another tune.
build/volmira-render --tune 102 --format ym --out "$work/first.ym"
build/volmira-render --tune 103 --format psg --out "$work/second.psg"
python3 tests/e2e/levels_ym.py "$work/levels.ym"
# The dropped file is LHA-packed (-lh5-), as most YM files are.
python3 tests/e2e/lha_archive.py "$work/levels.ym" "$work/levels.lha"
for tune in first levels; do
  build/volmira-headless --frames 400 --snapshot 400 --out-dir "$work/$tune" "$work/$tune.ym" >/dev/null
  convert "$work/$tune/frame-400.png" "${info_line[@]}" "$work/$tune-title.png"
  build/volmira-render --file "$work/$tune.ym" --frames 1000 --out "$work/$tune.wav"
done
start_recording "$work/files.raw"
wine build/windows/volmira.exe "$(winepath -w "$work/first.ym")" "$(winepath -w "$work/second.psg")" \
  2>"$work/volmira.err" &
app=$!
if wait_for 60 window_with_geometry; then
  shown=no
  wait_for 20 title_shown "$work/first-title.png" && shown=yes
  check "volmira.exe FILE: the file's title shown" "$shown" yes
  wait_recorded "$work/files.raw" 4 || true
  dropped=no
  build/tests/e2e/xdnd_drop "$window" "$work/levels.lha" "$work/second.psg" && dropped=yes
  dropped_at=$(recorded_bytes "$work/files.raw")
  check "the window takes a drop" "$dropped" yes
  shown=no
  wait_for 20 title_shown "$work/levels-title.png" && shown=yes
  check "the first dropped file's title shown" "$shown" yes
  # Ten seconds of the dropped file: Wine's output may skip under load, and a second
  # of it between two skips must be found.
  wait_for 40 grown_to "$work/files.raw" $((dropped_at + 10 * 176400)) || true
  escape_ends_it
else
  no_window "window appeared with files"
fi
stop_recording
check "the file given is heard from its first sample as volmira-render --file plays it" \
  "$(heard_from_start "$work/files.raw" "$work/first.wav" 4)" yes
check "a second of the recording is the file dropped, sample for sample" \
  "$(stretch_played "$work/files.raw" "$work/levels.wav")" yes

# --- three copies started together with no disk running: one of them becomes the
# disk, the others hand their files to it, and the three make one list.
started_together "with none running" 1
if find_window; then
  xdotool windowactivate --sync "$window" key Escape
  wait_for 20 sh -c "! xdotool search --onlyvisible --name '^Volmira by KVR\$'" || true
fi
check "three copies started together, with none running: Escape ends the disk" \
  "$(find_window && echo running || echo ended)" ended

# --- the installer, silently for every user and then for this user alone: its
# files, its Start-menu entry, its uninstall entry and file types, a tune file
# opened as a double click opens it, and a silent uninstall that leaves every tree
# of keys it wrote as it was before, a file type another program owns included.
setup=build/windows/volmira-$(build/volmira-render --version | awk '{print $2}')-setup.exe
uninstall_key='Software\Microsoft\Windows\CurrentVersion\Uninstall\Volmira'
reg_value() { # KEY [VALUE-NAME]: the value's data (the key's default without a name), or nothing
  local name=(/ve)
  [ -z "${2:-}" ] || name=(/v "$2")
  wine reg query "$1" "${name[@]}" 2>/dev/null | tr -d '\r' | sed -n 's/.*    REG_[A-Z_]*    //p' | head -1
}
# registry_trees DIR: the trees of keys the installer writes into, one file each.
registry_trees() {
  mkdir -p "$1"
  local tree
  for tree in HKLM HKCU; do
    wine reg export "$tree\\Software\\Classes" "$(winepath -w "$1/$tree-classes.reg")" /y >/dev/null 2>&1 || true
    wine reg export "$tree\\${uninstall_key%\\Volmira}" "$(winepath -w "$1/$tree-uninstall.reg")" /y \
      >/dev/null 2>&1 || true
  done
}
# trees_as_before: each tree that existed before the install is as it was, and
# none that did not names the disk; what differs goes to $work/keys.diff.
trees_as_before() {
  registry_trees "$work/keys-after"
  local file before
  for file in "$work"/keys-after/*.reg; do
    before=$work/keys-before/$(basename "$file")
    if [ -f "$before" ]; then
      diff <(iconv -f utf-16 -t utf-8 "$before") <(iconv -f utf-16 -t utf-8 "$file") >"$work/keys.diff" ||
        return 1
    else
      ! iconv -f utf-16 -t utf-8 "$file" | grep -i volmira >"$work/keys.diff" || return 1
    fi
  done
}
# A type another program owns, which the disk may only join.
wine reg add 'HKCU\Software\Classes\.stc' /ve /d Other.Tune /f >/dev/null 2>&1
for mode in AllUsers CurrentUser; do
  rm -rf "$work/keys-before" "$work/keys-after"
  registry_trees "$work/keys-before"
  root_key=HKLM
  [ "$mode" = AllUsers ] || root_key=HKCU
  installed=0
  wine "$setup" /S "/$mode" || installed=$?
  check "$mode: the silent install ends with status 0" "$installed" 0
  folder=$(reg_value "$root_key\\$uninstall_key" InstallLocation)
  check "$mode: Apps & features lists the disk" "$(reg_value "$root_key\\$uninstall_key" DisplayName)" Volmira
  check "$mode: its uninstaller is the installed one" \
    "$(reg_value "$root_key\\$uninstall_key" QuietUninstallString)" "\"$folder\\uninstall.exe\" /$mode /S"
  unix_folder=$(winepath -u "$folder")
  check "$mode: the disk and its uninstaller installed" "$(ls "$unix_folder" 2>/dev/null | tr '\n' ' ')" \
    "uninstall.exe volmira.exe "
  cmp -s "$unix_folder/volmira.exe" build/windows/volmira.exe && same=yes || same=no
  check "$mode: the installed disk is the portable volmira.exe" "$same" yes
  programs=AppData
  [ "$mode" = CurrentUser ] || programs=ProgramData
  start_menu="$(winepath -u "$(wine cmd /c echo "%$programs%" | tr -d '\r')")/Microsoft/Windows/Start Menu/Programs"
  check "$mode: the Start-menu entry" "$(test -f "$start_menu/Volmira.lnk" && echo yes)" yes
  check "$mode: tunes open with the installed disk" \
    "$(reg_value "$root_key\\Software\\Classes\\Volmira.Tune\\shell\\open\\command")" "\"$folder\\volmira.exe\" \"%1\""
  for type in .ym .psg .vtx .ay .pt3; do
    check "$mode: $type files are the disk's" "$(reg_value "$root_key\\Software\\Classes\\$type")" \
      Volmira.Tune
  done
  check "$mode: .stc files stay the other program's" "$(reg_value 'HKCU\Software\Classes\.stc')" Other.Tune
  check "$mode: .stc files name the disk among those that open them" \
    "$(wine reg query "$root_key\\Software\\Classes\\.stc\\OpenWithProgids" /v Volmira.Tune >/dev/null 2>&1 && echo yes)" yes
  # Wine's shell reads the machine's file types alone, where Windows reads the
  # user's over them: a double click is tried on the install for every user.
  if [ "$mode" = AllUsers ]; then
    # As a double click does: the shell opens the file with what its type names.
    (cd "$work" && exec wine start /wait /unix "$work/first.ym") 2>"$work/volmira.err" &
    app=$!
    if wait_for 60 window_with_geometry; then
      check "a tune file opened: the installed disk runs" \
        "$(tr '\0' ' ' <"/proc/$(xdotool getwindowpid "$window")/cmdline" | grep -qF "$folder\\volmira.exe" && echo yes)" yes
      shown=no
      wait_for 20 title_shown "$work/first-title.png" && shown=yes
      check "a tune file opened: its title shown" "$shown" yes
      escape_ends_it "a tune file opened: "
    else
      no_window "a tune file opened: window appeared"
    fi
  fi
  # As Apps & features does: its quiet uninstall command. The uninstaller runs on
  # from a copy of itself and ends on its own.
  [[ $(reg_value "$root_key\\$uninstall_key" QuietUninstallString) =~ ^\"([^\"]+)\"\ (.*)$ ]]
  wine "${BASH_REMATCH[1]}" ${BASH_REMATCH[2]}
  gone=no
  wait_for 60 test ! -e "$unix_folder" && gone=yes
  check "$mode: the uninstall removes the folder" "$gone" yes
  check "$mode: the uninstall removes the Start-menu entry" "$(ls "$start_menu/Volmira.lnk" 2>/dev/null)" ""
  as_before=no
  wait_for 20 trees_as_before && as_before=yes
  check "$mode: the uninstall leaves every key as before" "$as_before" yes
  [ "$as_before" = yes ] || cat "$work/keys.diff"
done
check "the other program's .stc files stay its own" "$(reg_value 'HKCU\Software\Classes\.stc')" Other.Tune
wine reg delete 'HKCU\Software\Classes\.stc' /f >/dev/null 2>&1

# --- at 125 %, 150 % and 175 %: the whole scale nearest the density
for density in "120 286x236" "144 572x472" "168 572x472"; do
  read -r dpi geometry <<<"$density"
  pixels_per_inch "$dpi"
  wine build/windows/volmira.exe 2>"$work/volmira.err" &
  app=$!
  if wait_for 60 window_with_geometry; then
    check "$dpi pixels per inch: window geometry" "$window_geometry" "$geometry"
    escape_ends_it "$dpi pixels per inch: "
  else
    no_window "$dpi pixels per inch: window appeared"
  fi
done

# --- at 192 pixels per inch: every pixel a 2 × 2 block
pixels_per_inch 192
wine build/windows/volmira.exe 2>"$work/volmira.err" &
app=$!
if wait_for 60 window_with_geometry; then
  check "192 pixels per inch: window geometry" "$window_geometry" 572x472
  # The window as shown, and as skin pixels: the top-left pixel of each block.
  shoot_doubled() {
    import -window root -crop "572x472+$left+$top" +repage "$shots/doubled.png"
    convert "$shots/doubled.png" -filter point -sample 286x236 "$work/doubled-pixels.png"
  }
  doubled_skin_shown() {
    shoot_doubled
    outside_show "$work/doubled-pixels.png" "$work/doubled-shown.png"
    [ "$(differing "$work/doubled-shown.png" "$work/skin.png")" = 0 ]
  }
  wait_for 20 doubled_skin_shown || true
  check "192 pixels per inch: skin pixels differing outside the show" \
    "$(differing "$work/doubled-shown.png" "$work/skin.png")" 0
  convert "$work/doubled-pixels.png" -filter point -sample 572x472 "$work/blocks.png"
  check "192 pixels per inch: every pixel a clean 2 × 2 block" \
    "$(differing "$shots/doubled.png" "$work/blocks.png")" 0
  doubled_title_shown() {
    shoot_doubled
    convert "$work/doubled-pixels.png" "${info_line[@]}" "$work/doubled-title.png"
    [ "$(differing "$work/doubled-title.png" "$1")" = 0 ]
  }
  wait_for 20 doubled_title_shown "$work/first-title.png" || true
  # Next's hit area ends at skin pixel (281, 231): its last window pixel.
  xdotool mousemove $((left + 2 * 281 + 1)) $((top + 2 * 231 + 1)) click 1
  next=no
  wait_for 20 doubled_title_shown "$work/next-title.png" && next=yes
  check "192 pixels per inch: a click on next's last pixel shows the next tune's title" "$next" yes
  escape_ends_it "192 pixels per inch: "
else
  no_window "192 pixels per inch: window appeared"
fi
wine build/windows/volmira.exe --scale 1 2>"$work/volmira.err" &
app=$!
if wait_for 60 window_with_geometry; then
  check "192 pixels per inch, --scale 1: window geometry" "$window_geometry" 286x236
  escape_ends_it "192 pixels per inch, --scale 1: "
else
  no_window "192 pixels per inch, --scale 1: window appeared"
fi
pixels_per_inch 96

# box_dismissed NAME STATUS: Return on the box ends the program with STATUS.
box_dismissed() {
  xdotool windowactivate --sync "$box" key Return
  await_exit 20
  check "$1: exit status once the box is dismissed" "$app_status" "$2"
}
# box_never_shown NAME CAPTION: the box did not come; the program is ended.
box_never_shown() {
  check "$1: box captioned $2 appeared" no yes
  kill "$app" 2>/dev/null || true
}

# --- with no sound server: the start-up failure box
kill "$pulseaudio_pid" 2>/dev/null || true
wait "$pulseaudio_pid" 2>/dev/null || true
mkdir -m 700 "$work/no-server"
# ALSA is kept out too, so that no sound card of the machine can stand in.
XDG_RUNTIME_DIR=$work/no-server WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winealsa.drv=d" wine build/windows/volmira.exe 2>"$work/volmira.err" &
app=$!
if wait_for 60 box_shown "bug..."; then
  read -r left top < <(xdotool getwindowgeometry "$box" | awk -F'[ ,]+' '/Position/ {print $3, $4}')
  import -window root "$shots/no-sound-box.png"
  check "no sound: stderr" "$(tr -d '\r' <"$work/volmira.err")" "bug...: waveOutOpen FAILED!"
  check "no sound: no disk window behind the box" "$(find_window && echo shown || echo none)" none
  box_dismissed "no sound" 1
else
  box_never_shown "no sound" "bug..."
fi

# --- with nowhere to write: --help in a box
wine build/windows/volmira.exe --help >&- 2>&- &
app=$!
if wait_for 60 box_shown "Volmira by KVR"; then
  import -window root "$shots/help-box.png"
  box_dismissed "--help box" 0
else
  box_never_shown "--help box" "Volmira by KVR"
fi

[ "$failures" -eq 0 ]
