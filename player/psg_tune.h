#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "player/tune_format.h"

namespace volmira {

// PSG files: a 16-byte header starting "PSG" 0x1A, then a stream of register
// writes (register number 0 to 15, value) and markers: 0xFF ends a frame, 0xFE n
// ends 4 × n frames, 0xFD ends the music.
constexpr size_t psg_header_bytes = 16;

bool looks_like_psg(const uint8_t* data, size_t size);

// The PSG stream of a recording: each frame's writes and then its 0xFF marker.
// Registers 0 to 12 are written when their value changes (all of them in the
// first frame), register 13 in every frame where the tune writes it.
std::vector<uint8_t> psg_file(const TuneRecording& recording);

// Reads a PSG file into `recording` (no texts); returns why it cannot, or null.
// A stream that starts with a marker puts each frame's writes after its marker,
// any other after. Writes to registers 14 and 15 (the ports) are skipped. Of a
// longer stream, the recording holds the first recording_max_frames frames.
const char* read_psg(const uint8_t* data, size_t size, TuneRecording& recording);

}  // namespace volmira
