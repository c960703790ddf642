# Sourced by the end-to-end tests: starts the real servers a user's desktop has
# (an X display, a window manager, a PulseAudio server with a null sink) privately
# for one test, and stops whatever the test started when it ends.
#   source servers.sh BUILD_DIR

source "$(dirname "${BASH_SOURCE[0]}")/skin_pictures.sh"

build=$1
work=$(mktemp -d)
started=()
failures=0

# Every test's programs find their runtime files, and any session bus, in its own
# directory: disks of tests run side by side never meet on a bus, where a second
# would only raise the first. Without start_session_bus a test has no session bus.
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset DBUS_SESSION_BUS_ADDRESS
# What the servers and programs keep in the home and temporary folders (the window
# manager's log, the sound clients' cookie, Wine's server directory) is the test's
# own too, and goes with it.
export HOME="$work/home" TMPDIR="$work/tmp"
unset XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DATA_HOME
mkdir -p "$HOME" "$TMPDIR"

app=
exit_seconds=${VOLMIRA_E2E_EXIT_SECONDS:-1} # the longest a quit may take
# running PID: whether this started process has not ended. Once it has ended and
# been reaped, its number may already be another test's process.
running() { jobs -rp | grep -qx "$1" || jobs -sp | grep -qx "$1"; }
# A failing test's folder (recording, logs, pictures) is kept in $VOLMIRA_E2E_KEEP
# when that names a folder.
stop_started() {
  local status=$? pid live=()
  for pid in "${started[@]}"; do running "$pid" && live+=("$pid"); done
  # Killed outright: a program the test found hung must not hold up its end.
  if [ -n "$app" ] && running "$app"; then kill -KILL "$app"; fi
  for pid in "${live[@]}"; do kill "$pid" 2>/dev/null && kill -CONT "$pid" 2>/dev/null || true; done
  for pid in "${live[@]}"; do wait "$pid" 2>/dev/null || true; done
  if [ "$status" != 0 ] && [ -n "${VOLMIRA_E2E_KEEP:-}" ]; then
    mkdir -p "$VOLMIRA_E2E_KEEP" && cp -a "$work" "$VOLMIRA_E2E_KEEP/" || true
  fi
  rm -rf "$work"
}
trap stop_started EXIT

check() {
  if [ "$2" = "$3" ]; then
    echo "ok   $1"
  else
    echo "FAIL $1: got '$2', expected '$3'"
    failures=$((failures + 1))
  fi
}

# wait_until SECONDS COMMAND...: polls the command every 20 ms until it succeeds;
# fails when it has not within the time.
# How long a server, or the program's window, may take to come up: a loaded
# machine (the whole suite side by side, under a sanitizer) can hold one up for
# seconds.
server_ready_seconds=30
wait_until() {
  local limit=$1
  shift
  local deadline=$((SECONDS + limit))
  until "$@"; do
    if [ "$SECONDS" -ge "$deadline" ]; then
      echo "timed out after ${limit} s waiting for: $*" >&2
      return 1
    fi
    sleep 0.02
  done
}

# An X display of 800 × 600 (or WIDTHxHEIGHT) on a number the server picks itself;
# each call starts another, the current one from then on.
start_display() {
  local number
  number=$(mktemp "$work/display-XXXXXX")
  Xvfb -displayfd 3 -screen 0 "${1:-800x600}x24" -nolisten tcp 3>"$number" >/dev/null 2>&1 &
  started+=($!)
  wait_until "$server_ready_seconds" test -s "$number"
  export DISPLAY=":$(cat "$number")"
}

# Openbox publishes its client list once it manages windows; a window mapped
# before that may never be shown, and SDL waits for it to be.
window_manager_ready() { xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -q "window id"; }

window_manager_ready_or_ended() { window_manager_ready || ! running "$window_manager"; }

# Openbox, started again should it end before it manages the display.
start_window_manager() {
  local attempt
  for attempt in 1 2 3; do
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    window_manager=$!
    started+=($window_manager)
    wait_until "$server_ready_seconds" window_manager_ready_or_ended || return 1
    running "$window_manager" && return 0
    echo "openbox ended before it managed the display, attempt $attempt:" >&2
    cat "$work/openbox.log" >&2
  done
  return 1
}

# A PulseAudio server of this test only, its one sink a null sink in the player's
# format; clients find it through PULSE_SERVER. The sink never rewinds: at the end of
# an underrun a rewinding sink plays the new sound over the silence it had already
# played, and its monitor, which has passed that silence on to the recording, drops
# as much of the new sound, so that a recording would lose samples the program played.
# Without rewinds an underrun is recorded as what it is, silence added. Sound goes
# over the socket, not shared memory: the server passes a client's shared blocks on
# to the recorder, and a client that disconnects while some are on their way can
# make it abort (an assertion in memblock_replace_import).
start_sound_server() {
  export PULSE_SERVER="unix:$work/pulse-socket"
  pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=false --disable-shm=yes \
    --log-target=file:"$work/pulse.log" \
    -L "module-null-sink sink_name=volmira rate=44100 format=s16le channels=2 norewinds=1" \
    -L "module-native-protocol-unix socket=$work/pulse-socket auth-anonymous=1" &
  sound_server=$!
  started+=($sound_server)
  wait_until "$server_ready_seconds" pactl info >/dev/null 2>&1
}

# A session bus of this test only, found through DBUS_SESSION_BUS_ADDRESS.
start_session_bus() {
  dbus-daemon --session --nofork --nopidfile --address="unix:path=$work/session-bus" \
    --print-address=3 3>"$work/bus-address" >/dev/null 2>&1 &
  started+=($!)
  wait_until "$server_ready_seconds" test -s "$work/bus-address"
  export DBUS_SESSION_BUS_ADDRESS=$(head -1 "$work/bus-address")
}

# Records everything the sink plays, raw 16-bit stereo at 44100 Hz, into FILE.
start_recording() {
  parecord --raw --format=s16le --rate=44100 --channels=2 --latency-msec=20 \
    -d volmira.monitor "$1" &
  recorder=$!
  started+=($recorder)
  # The sink plays silence while nothing else plays: once some is in, recording runs.
  wait_until "$server_ready_seconds" test -s "$1"
}

stop_recording() {
  kill -INT "$recorder" 2>/dev/null || true
  wait "$recorder" 2>/dev/null || true
}

recorded_bytes() { stat -c %s "$1"; }

# Whether a recording holds any sound at all. Its first byte that is not zero is
# counted rather than kept: a command substitution drops it when it is a newline,
# as a first sample of 10, as quiet as one after a stop can be, begins with.
has_sound() { [ "$(tr -d '\0' <"$1" | head -c 1 | wc -c)" = 1 ]; }

# The sound server killed in the middle of a recording, which ends with it.
kill_sound_server() {
  kill -KILL "$sound_server"
  wait "$sound_server" 2>/dev/null || true
  stop_recording
}

# sound_returns SECONDS FILE: a new sound server on the same socket, recorded into
# FILE; checks that the program's sound reaches it within SECONDS and says when.
sound_returns() {
  local started_at
  start_sound_server
  started_at=$(date +%s%N)
  start_recording "$2"
  if wait_until "$1" has_sound "$2"; then
    check "sound at the new server within $1 s" yes yes
  else
    check "sound at the new server within $1 s" no yes
  fi
  echo "sound back $((($(date +%s%N) - started_at) / 1000000)) ms after the new server started"
}

grown_to() { [ "$(recorded_bytes "$1")" -ge "$2" ]; }

# check_levels_follow WHAT RECORDING FILE: the recording holds the disk's first tune
# from its start, sample for sample as volmira-render plays it, then FILE, whose
# sound is its levels alone, where that tune stops; through the test's
# $recording_check.
check_levels_follow() {
  "$build/volmira-render" --tune 114 --frames 1500 --out "$work/114.wav"
  "$build/volmira-render" --file "$3" --out "$work/levels.wav"
  if "$recording_check" --gaps-allowed "$2" after-silence:"$work/114.wav" \
    follows:"$work/levels.wav"; then
    check "$1" yes yes
  else
    check "$1" no yes
  fi
}

# wait_recorded FILE SECONDS: until another SECONDS of sound are in the recording.
wait_recorded() {
  local target=$(($(recorded_bytes "$1") + $2 * 176400))
  wait_until $(($2 * 3 + 10)) grown_to "$1" "$target"
}

find_window() {
  window=$(xdotool search --onlyvisible --name '^Volmira by KVR$' 2>/dev/null | head -1)
  [ -n "$window" ]
}

# Starts build/volmira with these arguments, its stderr into $work/volmira.err.
launch_volmira() {
  "$build/volmira" "$@" 2>"$work/volmira.err" &
  app=$!
  started+=($app)
}

# Starts build/volmira with these arguments and waits for its window.
start_volmira() {
  launch_volmira "$@"
  wait_until "$server_ready_seconds" find_window || {
    cat "$work/volmira.err" >&2
    return 1
  }
}

# start_recorded_disk RECORDING [ARGUMENTS...]: the whole desktop, the sound
# recorded into RECORDING, and build/volmira with these arguments.
start_recorded_disk() {
  start_display
  start_window_manager
  start_sound_server
  start_recording "$1"
  start_volmira "${@:2}"
}

# start_disk_on_bus RECORDING [ARGUMENTS...]: the same with a session bus.
start_disk_on_bus() {
  start_session_bus
  start_recorded_disk "$@"
}

# await_exit SECONDS: waits that long at most for the program to end; sets
# app_status to its exit status, or to "still running".
await_exit() {
  local deadline=$(($(date +%s%N) + $1 * 1000000000))
  while kill -0 "$app" 2>/dev/null && [ "$(date +%s%N)" -lt "$deadline" ]; do sleep 0.01; done
  app_status="still running"
  if ! kill -0 "$app" 2>/dev/null; then
    app_status=0
    wait "$app" || app_status=$?
  fi
}

# box_shown CAPTION: true once the program's message box with this caption is
# shown, its window id then in $box. The box has a name but no class, which
# xdotool's search passes over.
box_shown() {
  local info
  info=$(xwininfo -name "$1" 2>/dev/null) && grep -q IsViewable <<<"$info" &&
    box=$(awk '/Window id/ {print $4}' <<<"$info")
}

window_origin() { xdotool getwindowgeometry "$window" | awk '/Position/ {print $2}'; }

# click_at X Y: a left click at this position in the window.
click_at() {
  local origin left top
  origin=$(window_origin)
  left=${origin%,*}
  top=${origin#*,}
  xdotool mousemove $((left + $1)) $((top + $2)) click 1
}

# Writes the window as it is shown now to FILE.
window_picture() {
  local origin
  origin=$(window_origin)
  import -window root -crop "286x236+${origin%,*}+${origin#*,}" +repage "$1"
}

effect_area() { window_picture "$1" && mogrify -crop 256x192+5+39 +repage "$1"; }

show_moved() {
  effect_area "$work/show-after.png"
  [ "$(differing "$work/show-before.png" "$work/show-after.png")" != 0 ]
}

# Waits until the show moves: the loop runs and reads input.
wait_for_show() {
  effect_area "$work/show-before.png"
  wait_until 10 show_moved
}

# The information line of the window as it is shown now, into FILE.
info_line() { window_picture "$1" && mogrify -crop 256x7+15+23 +repage "$1"; }

# standing_title FILE [ARGUMENT...]: the information line of volmira-headless with
# these arguments 350 show frames after start, when the first title stands.
standing_title() {
  local dir=$work/headless-$RANDOM
  "$build/volmira-headless" --frames 350 --snapshot 350 --out-dir "$dir" "${@:2}"
  mv "$dir/frame-350.png" "$1" && mogrify -crop 256x7+15+23 +repage "$1"
}

# info_is FILE: the window's information line is this picture.
info_is() {
  info_line "$work/info.png"
  [ "$(differing "$work/info.png" "$1")" = 0 ]
}

# expect_info WHAT CONDITION...: checks that the condition comes true in time.
expect_info() {
  local what=$1
  shift
  # A title arrives 255 show frames after its tune starts and stands for 299.
  if wait_until 20 "$@"; then check "$what" yes yes; else check "$what" no yes; fi
}
