#pragma once

#include <cstdint>
#include <vector>

namespace volmira {

// Turns the bytes of a tune file into the player's tune format: a tune as the disk
// embeds it, a YM5 or YM6 file (plain, or packed as the first member of an LHA
// archive) or a PSG file. Returns why it cannot, or null.
const char* tune_from_file_bytes(const std::vector<uint8_t>& bytes, std::vector<uint8_t>& tune);

}  // namespace volmira
