"""Writes a YM5 file whose sound is its levels alone: tones and noise off, fixed
volumes changing every frame (channel A every frame, channel B every STEP frames).
After its first frame it sounds as its fresh rendering, whatever played before it,
since nothing of the chip's counters reaches its sound.

    levels_ym.py FILE [STEP]"""

import struct
import sys

FRAMES = 1500


def write_levels_ym(path, step=3):
    regs = [[0] * FRAMES for _ in range(16)]
    for f in range(FRAMES):
        regs[7][f], regs[8][f], regs[9][f], regs[13][f] = 0x3F, f % 16, (f // step) % 16, 255
    header = b'YM5!LeOnArD!' + struct.pack('>IIHIHIH', FRAMES, 1, 0, 1774400, 50, 0, 0)
    texts = b'Levels Dropped In\0Volmira tests\0\0'
    with open(path, 'wb') as out:
        out.write(header + texts + bytes(v for plane in regs for v in plane) + b'End!')


if __name__ == '__main__':
    write_levels_ym(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 3)
