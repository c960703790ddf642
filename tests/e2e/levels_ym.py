"""Writes a YM5 file whose sound is its levels alone: tones and noise off, fixed
volumes changing every frame (channel A every frame, channel B every STEP frames);
write_levels_vtx writes the same levels as a VTX file.
After its first frame it sounds as its fresh rendering, whatever played before it,
since nothing of the chip's counters reaches its sound.

    levels_ym.py FILE [STEP]"""

import struct
import sys

from lha_archive import lh5_literals

FRAMES = 1500


def levels_planes(step, frames=FRAMES):
    """The 16 register planes: fixed volumes, channel A's changing every frame and
    channel B's every `step` frames."""
    regs = [[0] * frames for _ in range(16)]
    for f in range(frames):
        regs[7][f], regs[8][f], regs[9][f], regs[13][f] = 0x3F, f % 16, (f // step) % 16, 255
    return regs


def write_levels_ym(path, step=3, title='Levels Dropped In', frames=FRAMES):
    header = b'YM5!LeOnArD!' + struct.pack('>IIHIHIH', frames, 1, 0, 1774400, 50, 0, 0)
    texts = title.encode() + b'\0Volmira tests\0\0'
    with open(path, 'wb') as out:
        out.write(header + texts + bytes(v for plane in levels_planes(step, frames) for v in plane) + b'End!')


def write_levels_vtx(path, step=3):
    """The same levels as a VTX file for the AY's volumes, in ABC stereo, its 14
    register planes packed with -lh5-."""
    planes = bytes(v for plane in levels_planes(step)[:14] for v in plane)
    header = b'ay' + struct.pack('<BHIBHI', 1, 0, 1773400, 50, 1997, len(planes))
    texts = b'Levels In VTX\0Volmira tests\0\0\0\0'
    with open(path, 'wb') as out:
        out.write(header + texts + lh5_literals(planes))


if __name__ == '__main__':
    write_levels_ym(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 3)
