#pragma once

#include <cstddef>

namespace volmira {

// The button strips (assets 170 and 171): five 16 × 16 images side by side, 16 rows of
// 80 red, green, blue triplets, top row first, no header.
constexpr int button_size = 16;
constexpr int button_image_count = 5;
constexpr int strip_width = button_size * button_image_count;
constexpr int strip_height = button_size;
constexpr int strip_row_bytes = 3 * strip_width;
constexpr size_t strip_bytes = static_cast<size_t>(strip_row_bytes) * strip_height;

// Strip images in order.
enum ButtonImage : int {
  previous_image = 0,
  play_image = 1,
  stop_image = 2,
  next_image = 3,
  mode_image = 4,  // stereo in the normal strip, mono in the pressed strip
};

// Byte offset of pixel (dx, dy) of image j within a strip.
constexpr size_t strip_byte_offset(int image, int dx, int dy) {
  return static_cast<size_t>(strip_row_bytes * dy + 3 * button_size * image + 3 * dx);
}

}  // namespace volmira
