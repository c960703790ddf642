"""Writes a one-file LHA archive whose member is stored, not packed (method -lh0-),
with a level 0 header, as tests/support/lha_stored.h builds them for the unit tests.

    lha_stored.py FILE ARCHIVE"""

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


def lha_stored(name, data):
    encoded = name.encode()
    header = (b'-lh0-' + struct.pack('<IIIBBB', len(data), len(data), 0x5A210000, 0x20, 0, len(encoded))
              + encoded + struct.pack('<H', crc16(data)))
    return bytes([len(header), sum(header) & 0xFF]) + header + data + b'\0'


def write_lha_stored(path, archive):
    """Packs the file at `path` as the one member of `archive`."""
    with open(path, 'rb') as source:
        data = source.read()
    with open(archive, 'wb') as out:
        out.write(lha_stored(os.path.basename(path), data))


if __name__ == '__main__':
    write_lha_stored(sys.argv[1], sys.argv[2])
