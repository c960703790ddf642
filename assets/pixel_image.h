#pragma once

#include <cstdint>
#include <vector>

namespace volmira {

// A decoded image. As returned by the image loader, `bytes` holds red, green, blue
// triplets row after row; after packing, `pixels` holds 0x00RRGGBB words and
// `stride` is 4 × width.
struct PixelImage {
  std::vector<uint8_t> bytes;
  std::vector<uint32_t> pixels;
  int32_t stride = 0;
  int32_t width = 0;
  int32_t height = 0;
};

}  // namespace volmira
