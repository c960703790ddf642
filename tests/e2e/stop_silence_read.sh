#!/usr/bin/env bash
# recording_check reads a stop's silence as the stop's, even where the tune played
# again begins with words the rendering has next. volmira-headless plays tune 114,
# switches to mono, stops right after frame 408 and plays again; frame 409 of the
# mono rendering begins with nothing but the levels before dying away, as the tune
# started afresh does. A sound device plays silence while stopped, which is put in
# at the stop; the check must find the stop's second of silence there, not an
# underrun that the few equal words after it would end.
#   stop_silence_read.sh BUILD_DIR RECORDING_CHECK
set -euo pipefail
build=$1
recording_check=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/volmira-render" --tune 114 --frames 1500 --out "$work/114.wav"
"$build/volmira-render" --tune 114 --mono --frames 1500 --out "$work/114-mono.wav"
"$build/volmira-headless" --frames 1500 --out-dir "$work/played" --audio \
  --click mode@430 --click stop@1155 --click play@1215 >/dev/null
python3 - "$work" <<'PY'
import sys
work = sys.argv[1]

def sound(path):
    riff = open(path, "rb").read()
    at = 12
    while riff[at:at + 4] != b"data":
        at += 8 + int.from_bytes(riff[at + 4:at + 8], "little")
    return riff[at + 8:at + 8 + int.from_bytes(riff[at + 4:at + 8], "little")]

played = sound(f"{work}/played/audio.wav")
mono = sound(f"{work}/114-mono.wav")
frame = 882 * 4
stop = 409 * frame
# The case this reads: stopped after frame 408, and the tune played again beginning
# with the very words of frame 409, then silent where frame 409 sounds.
same = 0
while played[stop + same] == mono[stop + same]:
    same += 1
restart = played[stop:stop + frame]
if not (played[stop - frame:stop] == mono[stop - frame:stop] and 0 < same < 64 and
        restart[same // 4 * 4:] == bytes(frame - same // 4 * 4) and
        mono[stop:stop + frame] != restart):
    sys.exit("the disk no longer stops where frame 409 begins like the tune played again")
open(f"{work}/recording.raw", "wb").write(played[:stop] + bytes(44100 * 4 * 3 // 2) + played[stop:])
PY
"$recording_check" --gaps-allowed "$work/recording.raw" after-silence:"$work/114.wav" \
  mono:"$work/114-mono.wav" silence sound
