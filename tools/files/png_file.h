#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace volmira {

// Width × height 0x00RRGGBB pixels (top byte ignored), row 0 at the top, encoded
// as an 8-bit RGB PNG; empty when they cannot be encoded.
std::vector<uint8_t> encode_png(const uint32_t* pixels, int width, int height);

// The same written to `path`. Returns false when the file cannot be written.
bool write_png(const std::string& path, const uint32_t* pixels, int width, int height);

// Reads a PNG back as 0x00RRGGBB pixels, row 0 at the top. Returns false when the
// file cannot be read or decoded.
bool read_png(const std::string& path, std::vector<uint32_t>& pixels, int& width, int& height);

}  // namespace volmira
