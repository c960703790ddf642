#pragma once

#include <cstdint>

#include "assets/asset_lookup.h"
#include "assets/pixel_image.h"

namespace volmira {

// Where the indexed image format keeps what the loader reads.
constexpr int indexed_image_data_offset_field = 10;  // uint32: start of the pixel indices
constexpr int indexed_image_width_field = 18;        // int32
constexpr int indexed_image_height_field = 22;       // int32
constexpr int indexed_image_palette_offset = 54;  // 4 bytes per entry: blue, green, red, reserved

// Bytes from one stored row of indices to the next: the width rounded up to a multiple of 4,
// in 64 bits so that no stored width overflows it.
constexpr int64_t indexed_image_stride(int32_t width) {
  return (int64_t{width} + 3) & ~int64_t{3};
}

// Decodes an indexed image held in these bytes into red, green, blue triplets (`bytes`),
// the first stored row becoming row 0. Reads only the data offset, width, height, the
// palette entries the indices name and the indices of the width × height pixels. Bytes
// that do not hold all of these (or a width or height below 1) decode as an empty image.
PixelImage decode_indexed_image(AssetView asset);

// Decodes the embedded indexed image asset with this identifier.
PixelImage load_indexed_image(uint16_t id);

// Turns the decoded triplets into 0x00RRGGBB words (`pixels`) and sets the stride to
// 4 × width bytes.
void pack_pixels(PixelImage& image);

}  // namespace volmira
