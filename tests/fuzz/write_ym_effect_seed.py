"""write_ym_effect_seed.py OUT.ym

Writes the YM fuzz target's seed of the Atari effects, corpus/ym_tune/ym6_sid_and_drum.ym:
a YM6 file of three frames, each starting a SID voice on channel B and a 4-bit
digidrum on channel A, so that the fuzzer begins from a file that reaches the
effects' code. Its bytes are committed; the unit test fuzz_seed.ym_effect_seed
proves this writes them again.
"""
import struct
import sys

FRAMES = 3
INTERLEAVED = 0x1           # attributes: the frames stored register by register
DRUMS_4BIT = 0x4            # attributes: digidrum samples as 4-bit volumes
ATARI_TIMER_HZ = 2457600    # the clock the file names, the MFP's
DRUM = bytes([0x0F, 0x00, 0x09, 0x03])  # one digidrum of four volumes

# One frame's registers, every frame alike. Register 1 bits 5-4: effect 1 on voice 2
# (B), bits 7-6 kind 0, a SID voice, timed by register 6 (prescaler bits 7-5 = 1) and
# register 14; register 3 bits 5-4: effect 2 on voice 1 (A), bits 7-6 kind 1, a
# digidrum, timed by register 8 (prescaler 3) and register 15. Register 9, voice B's
# volume, holds the SID's level; register 8's low bits name the digidrum, 0; register
# 13 = 0xFF leaves the envelope unwritten.
FRAME = [0x00, 0x20, 0x00, 0x50, 0x00, 0x00, 0x20, 0x3F,
         0x60, 0x0C, 0x00, 0x00, 0x00, 0xFF, 0x64, 0x0A]


def seed():
    header = b'YM6!LeOnArD!' + struct.pack('>IIHIHIH', FRAMES, INTERLEAVED | DRUMS_4BIT, 1,
                                         ATARI_TIMER_HZ, 50, 0, 0)
    drums = struct.pack('>I', len(DRUM)) + DRUM
    texts = b'Effects\0Test\0\0'
    frames = bytes(value for value in FRAME for _ in range(FRAMES))
    return header + drums + texts + frames + b'End!'


with open(sys.argv[1], 'wb') as out:
    out.write(seed())
