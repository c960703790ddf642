"""Writes an AY (ZXAYEMUL EMUL) file of one song whose Z80 code makes its sound of
levels alone: every interrupt it turns tones and noise off and sets channel A's
volume from a counter it steps, each write at its own T-state. After its first
frame it sounds as its fresh rendering, whatever played before it.

    levels_ay.py FILE"""

import struct
import sys

# INIT (0x8000) returns; the interrupt routine (0x8001) steps the counter at 0x9000,
# writes 0x3F to register 7 and the counter's low 4 bits to register 8 through the
# ZX Spectrum 128's ports 0xFFFD and 0xBFFD, and returns.
CODE = bytes([0xC9,
              0x21, 0x00, 0x90, 0x34,
              0x01, 0xFD, 0xFF, 0x3E, 0x07, 0xED, 0x79, 0x06, 0xBF, 0x3E, 0x3F, 0xED, 0x79,
              0x06, 0xFF, 0x3E, 0x08, 0xED, 0x79, 0x06, 0xBF, 0x7E, 0xE6, 0x0F, 0xED, 0x79,
              0xC9])


def ay_bytes(name=b'Levels', author=b'Volmira tests', frames=1500):
    """The file, laid out as header, texts, song list, song data, addresses, blocks."""
    out = bytearray(b'ZXAYEMUL' + bytes([0, 3]) + b'\0\0')
    pointers = {}

    def pointer(key):
        pointers[key] = len(out)
        out.extend(b'\0\0')

    def here(key):
        at = pointers[key]
        out[at:at + 2] = struct.pack('>h', len(out) - at)

    pointer('author')
    pointer('remark')
    out.extend(bytes([0, 0]))  # one song, the first
    pointer('songs')
    here('author')
    out.extend(author + b'\0')
    here('remark')
    out.extend(b'\0')
    here('songs')
    pointer('name')
    pointer('data')
    here('name')
    out.extend(name + b'\0')
    here('data')
    out.extend(bytes([0, 1, 2, 3]) + struct.pack('>HH', frames, 0) + bytes([0, 0]))
    pointer('points')
    pointer('blocks')
    here('points')
    out.extend(struct.pack('>HHH', 0xF000, 0x8000, 0x8001))
    here('blocks')
    out.extend(struct.pack('>HH', 0x8000, len(CODE)))
    pointer('code')
    out.extend(b'\0\0')
    here('code')
    out.extend(CODE)
    return bytes(out)


def write_levels_ay(path):
    with open(path, 'wb') as out:
        out.write(ay_bytes())


if __name__ == '__main__':
    write_levels_ay(sys.argv[1])
