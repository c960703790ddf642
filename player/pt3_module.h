#pragma once

#include <cstddef>
#include <cstdint>

#include "player/tune_format.h"

namespace volmira {

// Pro Tracker 3 modules (versions 3.3 to 3.7, and Vortex Tracker II's), played by
// the disk's own replay routine into a register recording of 50 frames a second.
// The module: a 99-byte text header ("ProTracker 3." and the version digit at 13,
// the name at 30 and the author at 66, 32 characters each), then the note table
// number (99), the delay (100), the loop position (102), the offsets of the
// pattern table (103), of 32 samples (105) and of 16 ornaments (169), and from 201
// the positions, each a pattern number times 3, ending in 0xFF.
constexpr size_t pt3_header_bytes = 201;

bool looks_like_pt3(const uint8_t* data, size_t size);

// Plays a PT3 module through its positions once, up to the loop, into `recording`
// (name as title, author as credit, the loop position's first frame as loop frame);
// returns why it cannot, or null. A TurboSound file (two modules for two chips)
// plays its first module, and the recording's notice says so.
const char* read_pt3(const uint8_t* data, size_t size, TuneRecording& recording);

}  // namespace volmira
