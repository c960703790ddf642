"""Writes a one-file LHA archive with a level 0 header, whose member is stored as it
is (method -lh0-) or packed (-lh5-, every byte a literal), as
tests/support/lha_stored.h builds them for the unit tests.

    lha_archive.py FILE ARCHIVE [0|5]"""

import os
import struct
import sys


def crc16(data):
    """CRC-16, polynomial 0x8005, reflected, as LHA checks a member."""
    crc = 0
    for byte in data:
        crc ^= byte
        for _ in range(8):
            crc = (crc >> 1) ^ 0xA001 if crc & 1 else crc >> 1
    return crc


def lh5_literals(data):
    """A -lh5- stream of `data`: each block of up to 65535 bytes gives all 256
    literals a code of 8 bits, so that each literal's code is the byte itself."""
    bits = []
    for at in range(0, len(data), 65535):
        block = data[at:at + 65535]
        # codes in the block; one code-length code meaning 8 bits; 256 lengths sent
        # in no bits; one offset code, never used
        for value, width in ((len(block), 16), (0, 5), (10, 5), (256, 9), (0, 4), (0, 4)):
            bits.append(format(value, '0%db' % width))
        bits.extend(format(byte, '08b') for byte in block)
    joined = ''.join(bits)
    joined += '0' * (-len(joined) % 8)
    return bytes(int(joined[i:i + 8], 2) for i in range(0, len(joined), 8))


def lha_archive(name, data, method='5'):
    kept = lh5_literals(data) if method == '5' else data
    encoded = name.encode()
    header = (b'-lh' + method.encode() + b'-'
              + struct.pack('<IIIBBB', len(kept), len(data), 0x5A210000, 0x20, 0, len(encoded))
              + encoded + struct.pack('<H', crc16(data)))
    return bytes([len(header), sum(header) & 0xFF]) + header + kept + b'\0'


def write_lha_archive(path, archive, method='5'):
    """Puts the file at `path` in `archive` as its one member."""
    with open(path, 'rb') as source:
        data = source.read()
    with open(archive, 'wb') as out:
        out.write(lha_archive(os.path.basename(path), data, method))


if __name__ == '__main__':
    write_lha_archive(sys.argv[1], sys.argv[2], sys.argv[3] if len(sys.argv) > 3 else '5')
