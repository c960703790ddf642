#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "player/tune_format.h"

namespace volmira {

// YM files: a register recording of 16 registers per frame behind a big-endian
// header ("YM5!" or "YM6!", "LeOnArD!", frame count, attributes, digidrums, chip
// clock, frame rate, loop frame, extra data), three 0-terminated texts (song
// name, author, comment), the frames and "End!". Register 13 = 255 means the
// envelope shape is not written in that frame, as in the tune. The chip plays a
// file at the clock and frame rate its header gives.

// The largest unpacked YM file taken in: the 16 registers of the most frames a
// recording holds, and 2 MiB for the header, texts and digidrum samples.
constexpr size_t ym_largest_file_bytes = 16 * recording_max_frames + (size_t{2} << 20);

// True when the bytes start like a YM file of any version.
bool looks_like_ym(const uint8_t* data, size_t size);

// A YM6 file, uncompressed and interleaved, of a recording.
std::vector<uint8_t> ym6_file(const TuneRecording& recording, const std::string& comment);

// Reads a YM5 or YM6 file (interleaved or not) into `recording`; returns why it
// cannot, or null. Digidrum and effect data are skipped and not played. Of a file
// longer than a recording can be, the recording holds the first recording_max_frames.
const char* read_ym(const uint8_t* data, size_t size, TuneRecording& recording);

}  // namespace volmira
