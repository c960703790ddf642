#pragma once

#include <cstddef>
#include <cstdint>

#include "player/tune_format.h"

namespace volmira {

// VTX files, the ZX Spectrum's register dumps: a little-endian header ("ay" or "ym":
// the chip, and so the volume table, the tune was recorded from; the stereo layout
// in the low 3 bits of the mode byte, 0 mono then ABC, ACB, BAC, BCA, CAB, CBA; loop
// frame, chip clock, frame rate, year, unpacked size), five 0-terminated texts
// (title, author, program, editor, comment), then the 14 registers' planes of the
// frames, one after the other, packed as one bare -lh5- stream.
constexpr size_t vtx_header_bytes = 16;

// The most bytes the frames of a VTX file may unpack to; a file that declares more is
// refused before anything is allocated or unpacked. The frames are laid into the
// recording as they unpack, so that only what it keeps is held.
constexpr size_t vtx_largest_data_bytes = size_t{64} << 20;

// True when the bytes start like a VTX file.
bool looks_like_vtx(const uint8_t* data, size_t size);

// Reads a VTX file into `recording`, its setup the file's chip clock, frame rate,
// stereo layout and volume table; returns why it cannot, or null. The credit line
// is the author, with the year when the file names one. Of a file longer than a
// recording can be, the recording holds the first recording_max_frames.
const char* read_vtx(const uint8_t* data, size_t size, TuneRecording& recording);

}  // namespace volmira
