#!/usr/bin/env bash
# Times `volmira-render --file` on YM files against another build of it, paired
# run by run (A B A B ...) so that a machine's drift hits both alike, and prints each
# side's median CPU and wall seconds and the median of the pair-by-pair ratios.
#   bench/render_file_bench.sh OTHER_RENDER [RENDER] [RUNS]
# OTHER_RENDER is the build to compare with (say, one built from main in a
# worktree); RENDER defaults to build/volmira-render. The files are the disk's
# longest tune (116, 292 s) as a YM6 file at its own 1774400 Hz and the same
# registers for an Atari ST's 2 MHz. The WAVE files go to memory (/dev/shm when
# there is one) so that the disk's speed is not what is measured.
# Not part of scripts/test.sh: a measurement, not a test.
set -euo pipefail
source "$(dirname "$0")/script_options.sh" "$@"
cd "$(dirname "$0")/.."
other=$(realpath "$1")
render=$(realpath -m "${2:-build/volmira-render}")
runs=${3:-9}
[ -x "$render" ] || scripts/build.sh build >/dev/null
scratch_root=/tmp
[ -d /dev/shm ] && [ -w /dev/shm ] && scratch_root=/dev/shm
scratch=$(mktemp -d "$scratch_root/render-bench.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

"$render" --tune 116 --format ym --out "$scratch/disk_clock.ym"
# The same file naming 2 MHz: the clock is the big-endian word at offset 22.
python3 - "$scratch/disk_clock.ym" "$scratch/atari_clock.ym" <<'PY'
import struct, sys
data = bytearray(open(sys.argv[1], "rb").read())
data[22:26] = struct.pack(">I", 2000000)
open(sys.argv[2], "wb").write(data)
PY

# Each run's CPU (user + system, from the kernel's accounting of the finished
# process) and wall seconds; the first pair warms the caches and is not counted.
python3 - "$render" "$other" "$scratch" "$runs" <<'PY'
import os, statistics, subprocess, sys, time
render, other, scratch, runs = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])

def timed(program, tune, out):
    start = time.perf_counter()
    child = subprocess.Popen([program, "--file", tune, "--out", out],
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    if status != 0:
        sys.exit(f"{program} failed on {tune}")
    return usage.ru_utime + usage.ru_stime, time.perf_counter() - start

for name in ("disk_clock", "atari_clock"):
    tune = os.path.join(scratch, name + ".ym")
    pairs = []
    for run in range(runs + 1):
        mine = timed(render, tune, os.path.join(scratch, "mine.wav"))
        theirs = timed(other, tune, os.path.join(scratch, "theirs.wav"))
        if run > 0:
            pairs.append((mine, theirs))
    median = lambda values: statistics.median(values)
    print(f"{name}.ym, {runs} pairs: this build cpu {median([m[0] for m, _ in pairs]):.3f} s"
          f" wall {median([m[1] for m, _ in pairs]):.3f} s; other cpu"
          f" {median([t[0] for _, t in pairs]):.3f} s wall {median([t[1] for _, t in pairs]):.3f} s;"
          f" ratio this / other: cpu {median([m[0] / t[0] for m, t in pairs]):.3f},"
          f" wall {median([m[1] / t[1] for m, t in pairs]):.3f}")
PY
