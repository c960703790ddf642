#!/usr/bin/env bash
# recording_check finds a tune's start even when the device ran dry within the
# first words of its sound: the first buffer played, then silence put in while the
# next was late (a slow start, as under ThreadSanitizer), then the rest. Tune 114
# as volmira-render plays it, after half a second of silence, with 500 words of
# silence put in 100 words after its first sound; and, which must still fail, the
# same with those 100 words lost.
#   start_gap_read.sh BUILD_DIR RECORDING_CHECK
set -euo pipefail
build=$1
recording_check=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/volmira-render" --tune 114 --frames 300 --out "$work/114.wav"
python3 - "$work" <<'PY'
import sys
work = sys.argv[1]
riff = open(f"{work}/114.wav", "rb").read()
at = 12
while riff[at:at + 4] != b"data":
    at += 8 + int.from_bytes(riff[at + 4:at + 8], "little")
sound = riff[at + 8:at + 8 + int.from_bytes(riff[at + 4:at + 8], "little")]
first = next(i for i in range(0, len(sound), 4) if sound[i:i + 4] != bytes(4))
lead, gap = bytes(22050 * 4), bytes(500 * 4)
cut = first + 100 * 4
open(f"{work}/late.raw", "wb").write(lead + sound[first:cut] + gap + sound[cut:])
open(f"{work}/lost.raw", "wb").write(lead + gap + sound[cut:])
PY
"$recording_check" --gaps-allowed "$work/late.raw" after-silence:"$work/114.wav"
if "$recording_check" --gaps-allowed "$work/lost.raw" after-silence:"$work/114.wav"; then
  echo "start_gap_read: a start whose first words are lost was taken for the tune's start" >&2
  exit 1
fi
