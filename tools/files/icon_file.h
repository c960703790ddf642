#pragma once

#include <cstdint>
#include <vector>

namespace volmira {

// One square image of an icon: size × size 0x00RRGGBB pixels, row 0 at the top,
// all of them opaque.
struct IconImage {
  int size = 0;  // 1 to 256
  std::vector<uint32_t> pixels;
};

// The images as a Windows icon file (.ico), in the order given: those up to 48
// pixels as 32-bit device-independent bitmaps, which every version of the system
// reads, the larger ones as PNG, as the system's own large icons are stored.
std::vector<uint8_t> encode_icon(const std::vector<IconImage>& images);

}  // namespace volmira
