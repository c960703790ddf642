#!/usr/bin/env bash
# Runs build/windows/volmira.exe under Wine as a user would meet it (a virtual X
# display, openbox, a PulseAudio null sink) and prints what it costs over a stretch
# of play, in % of one core: the program, wineserver, Wine's device processes and
# the sound server; then the same for platform_floor.exe, the Win32 backend alone
# with the same window, waits, paints and waveOut device and none of the work, in
# the same run, which shows what Wine's platform costs on its own on this machine.
# Only its own processes are counted: those of its own Wine prefix and the sound
# server it started, whatever else runs on the machine, under Wine or not.
#   bench/wine_bench.sh [seconds of play]
# Needs build/ and build/windows/. Not part of scripts/test.sh: a measurement.
set -euo pipefail
source "$(dirname "$0")/script_options.sh" "$@"
cd "$(dirname "$0")/.."
play_seconds=${1:-30}
root=$PWD
source tests/e2e/servers.sh "$root/build"
trap 'wineserver -k 2>/dev/null || true; stop_started' EXIT
export WINEPREFIX=$root/build/windows/wine-bench-prefix WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
start_display 1024x768
start_window_manager
start_sound_server
[ -f "$WINEPREFIX/system.reg" ] || wineboot --init >/dev/null 2>&1

# CPU time of processes, user and system, in nanoseconds: the scheduler's own sum
# of run time over their threads.
cpu_ns() {
  local pid
  for pid in "$@"; do cat /proc/"$pid"/task/*/schedstat 2>/dev/null; done |
    awk '{n += $1} END {print n + 0}'
}
# pids_named PATTERN: the processes of this bench's prefix whose command line
# matches: each Wine process carries the prefix it serves in its environment.
pids_named() {
  local pid
  for pid in $(pgrep -f "$1"); do
    tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" &&
      printf '%s ' "$pid"
  done
  true
}

# play_costs WINDOW-NAME PROGRAM.exe: CPU over $play_seconds s of steady play.
play_costs() {
  wine "$2" >/dev/null 2>&1 &
  app=$!
  wait_until 60 sh -c "xdotool search --onlyvisible --name '^$1\$' >/dev/null 2>&1" 2>/dev/null
  sleep 3 # past start-up, into steady play
  local program server devices sound
  program=$(pids_named "$(basename "$2")")
  server=$(pids_named wineserver)
  devices=$(pids_named 'winedevice|services.exe|explorer.exe')
  sound=$sound_server
  local before=("$(cpu_ns $program)" "$(cpu_ns $server)" "$(cpu_ns $devices)" "$(cpu_ns $sound)")
  local start=$(date +%s%N)
  sleep "$play_seconds"
  local after=("$(cpu_ns $program)" "$(cpu_ns $server)" "$(cpu_ns $devices)" "$(cpu_ns $sound)")
  local seconds=$(( ($(date +%s%N) - start) / 1000000 ))
  local names=("$(basename "$2")" wineserver "winedevice, services, explorer" "PulseAudio")
  for i in 0 1 2 3; do
    awk -v name="${names[$i]}" -v a="${before[$i]}" -v b="${after[$i]}" -v ms="$seconds" \
      'BEGIN { printf "  %-32s %6.2f%% of one core\n", name, 100 * (b - a) / 1e6 / ms }'
  done
  wineserver -k 2>/dev/null || true
  wait "$app" 2>/dev/null || true
  app=
}

echo "== $play_seconds s of play under Wine"
play_costs "Volmira by KVR" build/windows/volmira.exe
echo "== the platform alone: platform_floor.exe (same window, waits, paints and device, no work)"
play_costs "Platform floor" build/windows/platform_floor.exe
