#pragma once

#include <cstdint>
#include <vector>

#include "tools/art/rgb_canvas.h"

namespace volmira {

// An 8-bit indexed picture before encoding, row 0 at the top.
struct IndexedBitmap {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<Rgb> palette;      // 1 to 256 entries
  std::vector<uint8_t> indices;  // width × height, row after row
};

enum class RowOrder { top_first, bottom_first };

// The indexed image asset format: an 8-bit Windows bitmap file with "_M" in place of
// "BM", rows padded to a multiple of 4 bytes and 2 trailing bytes after the last row.
// A full 256-entry palette is recorded as 0 colours used.
std::vector<uint8_t> encode_indexed_bitmap(const IndexedBitmap& bitmap, RowOrder order);

// The distinct colours of `canvas` as a 256-entry palette (sorted, padded with black)
// and the picture as indices into it. Returns false when there are more than 256.
bool index_colours(const RgbCanvas& canvas, IndexedBitmap& bitmap);

}  // namespace volmira
