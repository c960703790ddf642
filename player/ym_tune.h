#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "player/tune_format.h"

namespace volmira {

// YM files: register recordings of the chip, one frame per 1/rate s. YM2, YM3 and
// YM3b are the magic and 14 interleaved register planes (YM3b then its loop frame),
// for an Atari ST's 2 MHz chip at 50 Hz. YM4, YM5 and YM6 hold 16 registers per
// frame behind a big-endian header ("LeOnArD!", frame count, attributes, digidrums,
// YM5 and YM6's chip clock, frame rate and extra data, loop frame), the digidrums'
// samples, three 0-terminated texts (song name, author, comment), the frames and
// "End!". Register 13 = 255 means the envelope shape is not written in that frame,
// as in the tune. The chip plays a file at the clock and frame rate it names. MIX
// and YMT files hold samples, not chip registers, and are refused.

// The most digidrums a YM file may hold, and the most bytes of samples in all (a
// drum is named by 5 bits).
constexpr uint32_t ym_most_digidrums = 256;
constexpr size_t ym_most_digidrum_bytes = size_t{2} << 20;

// The largest unpacked YM file taken in: the 16 registers of the most frames a
// recording holds, the most digidrum samples, and 64 KiB for the header, the extra
// data and the texts.
constexpr size_t ym_largest_file_bytes =
    16 * recording_max_frames + ym_most_digidrum_bytes + (size_t{64} << 10);

// True when the bytes start like a YM file of any version, MIX and YMT included.
bool looks_like_ym(const uint8_t* data, size_t size);

// A YM file, uncompressed and interleaved, of a recording: YM6, or YM5 when its
// effects are coded as YM4 and YM5 code them; its effects' timer counts and
// digidrums (as 4-bit samples) with it.
std::vector<uint8_t> ym_file(const TuneRecording& recording, const std::string& comment);

// Reads a YM2, YM3, YM3b, YM4, YM5 or YM6 file (interleaved or not) into
// `recording`; returns why it cannot, or null, with the Atari effects of YM4 to YM6.
// Of a file longer than a recording can be, the recording holds the first recording_max_frames.
const char* read_ym(const uint8_t* data, size_t size, TuneRecording& recording);

}  // namespace volmira
