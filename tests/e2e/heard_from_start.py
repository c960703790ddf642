"""heard_from_start.py RECORDING.raw RENDERING.wav SECONDS

Prints "yes" when what a sink recorded begins with the rendering's first sound,
sample for sample (the first note heard from its first sample), and goes on as the
rendering, in order, for at least SECONDS. Under a loaded machine Wine's sound
path may lose a few hundred sample pairs at a time after a run of silence (its
timer moves its buffer on while the server takes nothing); such a loss of at most
two tune frames is counted and passed over, and said on standard error. Anything
else ends the comparison: sound that is not the rendering's next, or a longer loss.
"""
import sys

FRAME = 882      # sample pairs of one tune frame
ANCHOR = 256     # pairs that must agree to find where the sound goes on
MOST_LOST = 2 * FRAME


def pairs(data):
    return memoryview(data).cast('I')


def wave_pairs(path):
    riff = open(path, 'rb').read()
    at = 12
    while riff[at:at + 4] != b'data':
        at += 8 + int.from_bytes(riff[at + 4:at + 8], 'little')
    size = int.from_bytes(riff[at + 4:at + 8], 'little')
    return pairs(riff[at + 8:at + 8 + size])


def first_sound(words, at=0):
    while at < len(words) and words[at] == 0:
        at += 1
    return at


def main():
    recording = pairs(open(sys.argv[1], 'rb').read())
    rendering = wave_pairs(sys.argv[2])
    wanted = int(float(sys.argv[3]) * 44100)
    start = first_sound(rendering)
    j = first_sound(recording)
    i = start
    if recording[j:j + ANCHOR] != rendering[i:i + ANCHOR]:
        print('no')
        print('the recording does not begin with the rendering\'s first sound', file=sys.stderr)
        return
    losses = []
    while j < len(recording) and i < len(rendering) and i - start < wanted:
        if recording[j] == rendering[i]:
            i += 1
            j += 1
            continue
        after = first_sound(recording, j)
        anchor = recording[after:after + ANCHOR]
        found = next((k for k in range(i, min(i + MOST_LOST, len(rendering) - ANCHOR) + 1)
                      if rendering[k:k + ANCHOR] == anchor), None)
        if found is None:
            break
        if found > i:
            losses.append(found - i)
        i, j = found, after
    heard = i - start
    print('yes' if heard >= wanted else 'no')
    print('heard %.2f s of the rendering from its first sound; %d losses of Wine\'s sound path'
          '%s' % (heard / 44100, len(losses), (' (pairs: %s)' % losses) if losses else ''),
          file=sys.stderr)


main()
