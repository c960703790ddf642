#!/usr/bin/env bash
# Runs the desktop program as a user would meet it, on a virtual X display with a
# window manager and a PulseAudio null sink, and prints what it costs: CPU (user
# and system, % of one core) and wake-ups per second over the play, resident
# memory over the play, the time from launch to each start-up phase and the
# distribution of show-frame intervals (from the program's own report, asked for
# with VOLMIRA_REPORT); then, for a few rounds, the same figures for that tune played
# from a YM file, for an AY song played from its file (write_ay_song's: a player
# routine of about 10000 T-states a frame replaying the tune's first minute of
# registers) and for platform_floor, a bare SDL program with the same window, waits,
# paints and sound device but none of the work, which shows what the platform costs
# on its own on this machine, and each round's AY song's cost over it against the YM
# file's, and their median; then the start-up times of a few more launches with and
# without a session bus.
#   bench/desktop_bench.sh [program] [seconds of play] [launches] [rounds]
# Not part of scripts/test.sh: a measurement, not a test.
set -euo pipefail
source "$(dirname "$0")/script_options.sh" "$@"
[ -z "${VOLMIRA_BENCH_TRACE:-}" ] || set -x
cd "$(dirname "$0")/.."
program=$(realpath -m "${1:-build/volmira}")
floor=$(dirname "$program")/platform_floor
play_seconds=${2:-30}
launches=${3:-5}
rounds=${4:-3}
if [ "${VOLMIRA_BENCH_SETUP:-1}" = 1 ]; then
  scripts/setup.sh xvfb openbox x11-utils pulseaudio pulseaudio-utils dbus-daemon >/dev/null
fi
[ -x "$program" ] || scripts/build.sh build >/dev/null

# The end-to-end tests' servers: a private X display, openbox once it manages
# windows, and a PulseAudio server with a null sink, all stopped on exit.
source tests/e2e/servers.sh build
# Waits up to twenty seconds for a command to succeed.
await() { wait_until 20 "$@" >/dev/null 2>&1; }
start_display 1024x768
start_window_manager
start_sound_server
# A session bus, as a desktop has: the program's media controls wait there, idle.
start_session_bus
unset SDL_AUDIODRIVER SDL_VIDEODRIVER

# CPU time of a process, user and system, in nanoseconds: the scheduler's own sum
# of run time over its threads (/proc/<pid>/stat counts whole clock ticks).
cpu_ns() { cat /proc/"$1"/task/*/schedstat | awk '{n += $1} END {print n}'; }
wakeups() {
  cat /proc/"$1"/task/*/status 2>/dev/null |
    awk '/^(non)?voluntary_ctxt_switches/ {n += $2} END {print n}'
}
# One line per thread: "tid name switches cpu-ns".
thread_wakeups() {
  for task in /proc/"$1"/task/*; do
    echo "${task##*/} $(cat "$task/comm")" \
      "$(awk '/^(non)?voluntary_ctxt_switches/ {n += $2} END {print n}' "$task/status")" \
      "$(awk '{print $1}' "$task/schedstat")"
  done
}
rss_kb() { awk '/^VmRSS/ {print $2}' "/proc/$1/status"; }

# Starts a program with its report on stderr: launch [COMMAND...] PROGRAM, the
# program under the command, given the files in play_files; the launch time is taken
# just before the program is executed and its pid written to $work/pid.
play_files=()
launch() {
  local command=("${@:1:$#-1}")
  "${command[@]}" bash -c 'echo $$ >"$0"; VOLMIRA_REPORT=$(date +%s%N) exec "$@"' "$work/pid" \
    "${!#}" "${play_files[@]}" &
  launched=$!
  await test -s "$work/pid"
  app=$(cat "$work/pid")
  rm "$work/pid"
}

# Plays for $play_seconds s past the first paint and prints CPU, wake-ups and
# resident memory, whole and per thread, the CPU also to $work/cpu.NAME and the
# audio thread's to $work/audio.NAME:
# play_costs NAME PROGRAM [FILE...]
play_costs() {
  local name=$1
  play_files=("${@:3}")
  launch env "$2" 2>"$work/report.txt"
  play_files=()
  started+=($app)
  await grep -q "first paint" "$work/report.txt"
  sleep 2 # past start-up, into steady play
  sample 0
  rss_trace=()
  for ((second = 0; second < play_seconds; ++second)); do
    sleep 1
    ((second % 5 == 4)) && rss_trace+=("$(rss_kb "$app")")
  done
  sample 1
  threads=$(ls /proc/"$app"/task | wc -l)
  kill -TERM "$app"
  wait "$launched" || true
  paste "$work/sample0" "$work/sample1" | awk -v threads="$threads" -v cpu="$work/cpu.$name" '{
    s = ($10 - $5) / 1e9
    printf "cpu            %.2f%% of one core (user+system)\n", 100 * ($6 - $1) / 1e9 / s
    printf "%.4f\n", 100 * ($6 - $1) / 1e9 / s >cpu
    printf "sound server   %.2f%% of one core\n", 100 * ($8 - $3) / 1e9 / s
    printf "wake-ups       %.0f/s over %d threads\n", ($7 - $2) / s, threads
    printf "rss            %d kB at start, %d kB after %.0f s\n", $4, $9, s
  }'
  echo "rss every 5 s  ${rss_trace[*]} kB"
  join "$work/threads0" "$work/threads1" |
    awk -v s="$play_seconds" -v audio="$work/audio.$name" '{
      if ($2 == "audio") printf "%.4f\n", 100 * ($7 - $4) / 1e9 / s >audio
      printf "  thread %-12s %6.0f wake-ups/s %6.2f%% of one core\n", $2, ($6 - $3) / s,
        100 * ($7 - $4) / 1e9 / s
    }'
}
# Writes "cpu-ns wake-ups sound-server-cpu-ns rss-kB time-ns" and the thread list.
sample() {
  echo "$(cpu_ns "$app") $(wakeups "$app") $(cpu_ns "$sound_server") $(rss_kb "$app")" \
    "$(date +%s%N)" >"$work/sample$1"
  thread_wakeups "$app" >"$work/threads$1"
}

echo "== play: $play_seconds s of tune 114, $program"
play_costs disk "$program"
sed 's/^volmira: //' "$work/report.txt"
tools=$(dirname "$program")
median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
if [ -x "$tools/volmira-render" ] && [ -x "$tools/write_ay_song" ] && [ -x "$floor" ]; then
  "$tools/volmira-render" --tune 114 --format ym --out "$work/tune114.ym"
  "$tools/write_ay_song" "$work/song.ay"
  : >"$work/multiples"
  for ((round = 1; round <= rounds; ++round)); do
    echo "== round $round: play $play_seconds s of tune 114 from a YM file"
    play_costs ym "$program" "$work/tune114.ym"
    echo "== round $round: play $play_seconds s of an AY song replaying tune 114 (about 10000" \
      "T-states a frame)"
    play_costs ay "$program" "$work/song.ay"
    echo "== round $round: the platform alone, $play_seconds s of $floor (same window, waits," \
      "paints and device, no work)"
    play_costs floor "$floor"
    awk -v ym="$(cat "$work/cpu.ym")" -v ay="$(cat "$work/cpu.ay")" \
      -v floor="$(cat "$work/cpu.floor")" -v ym_audio="$(cat "$work/audio.ym")" \
      -v ay_audio="$(cat "$work/audio.ay")" -v multiples="$work/multiples" 'BEGIN {
      printf "round %d over the floor: YM file %.2f%%, AY song %.2f%% of one core (audio thread" \
        " %.2f%% and %.2f%%): the AY song costs %.2f x the YM file\n", '"$round"', ym - floor,
        ay - floor, ym_audio, ay_audio, (ay - floor) / (ym - floor)
      printf "%.4f\n", (ay - floor) / (ym - floor) >>multiples
    }'
  done
  echo "the AY song over the floor costs $(median <"$work/multiples") x the YM file (median of" \
    "$rounds rounds: $(sort -n "$work/multiples" | tr '\n' ' '))"
elif [ -x "$floor" ]; then
  echo "== the platform alone: $play_seconds s of $floor (same window, waits, paints" \
    "and device, no work)"
  play_costs floor "$floor"
fi

phase_time() { awk -v p="$1" '$0 ~ "^volmira: " p " " {print $(NF - 1)}' "$2"; }
start_up() {
  local label=$1
  shift
  : >"$work/paints" && : >"$work/buffers"
  for _ in $(seq "$launches"); do
    launch "$@" "$program" 2>"$work/launch.txt"
    await grep -q "first buffer queued" "$work/launch.txt"
    await grep -q "first paint" "$work/launch.txt"
    kill -TERM "$app"
    wait "$launched" || true
    echo "  $(awk '/ ms$/ {sub(/^volmira: /, ""); printf "%s%s", sep, $0; sep = ", "}' "$work/launch.txt")"
    phase_time "first paint" "$work/launch.txt" >>"$work/paints"
    phase_time "first buffer queued" "$work/launch.txt" >>"$work/buffers"
  done
  echo "$label: first paint median $(median <"$work/paints") ms" \
    "(each: $(tr '\n' ' ' <"$work/paints")), first buffer queued median" \
    "$(median <"$work/buffers") ms"
}
echo "== start-up, $launches launches each"
start_up "with a session bus   " dbus-run-session --
start_up "without a session bus" env -u DBUS_SESSION_BUS_ADDRESS
