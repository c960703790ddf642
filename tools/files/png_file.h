#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace volmira {

// Writes width × height 0x00RRGGBB pixels (top byte ignored), row 0 at the top,
// as an 8-bit RGB PNG. Returns false when the file cannot be written.
bool write_png(const std::string& path, const uint32_t* pixels, int width, int height);

// Reads a PNG back as 0x00RRGGBB pixels, row 0 at the top. Returns false when the
// file cannot be read or decoded.
bool read_png(const std::string& path, std::vector<uint32_t>& pixels, int& width, int& height);

}  // namespace volmira
