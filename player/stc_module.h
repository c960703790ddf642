#pragma once

#include <cstddef>
#include <cstdint>

#include "player/tune_format.h"

namespace volmira {

// Sound Tracker compiled modules (STC), played by the disk's own replay routine
// into a register recording of 50 frames a second. The module: the delay (0), the
// offsets of the positions (1), the ornaments (3) and the pattern list (5), 18
// characters of name (7), the size (25), then from 27 the samples of 99 bytes
// (number, 32 lines of 3 bytes, repeat position and length); the positions are a
// count less one and pairs of pattern number and transposition, the ornaments 33
// bytes each (number, 32 note offsets), the pattern list 7 bytes each (number and
// the offsets of channels A, B and C) up to 0xFF. STC has no magic: a module is
// told by this layout.
constexpr size_t stc_header_bytes = 27;

bool looks_like_stc(const uint8_t* data, size_t size);

// Plays an STC module through its positions once into `recording` (its name as the
// title when it is not the compiler's own text); returns why it cannot, or null.
const char* read_stc(const uint8_t* data, size_t size, TuneRecording& recording);

}  // namespace volmira
