/*
 * Keeps one flag per pixel in row order and packs them into bytes only on request; coordinates are
 * not checked, so callers must keep them inside the image.
 */
#include "tools/one_bit/one_bit_image.h"

namespace volmira {

OneBitImage::OneBitImage(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height) {}

bool OneBitImage::ink(int x, int y) const {
  return pixels_[static_cast<size_t>(y) * width_ + x];
}

void OneBitImage::set_ink(int x, int y, bool ink) {
  pixels_[static_cast<size_t>(y) * width_ + x] = ink;
}

std::vector<uint8_t> OneBitImage::bytes() const {
  std::vector<uint8_t> out(pixels_.size() / 8, 0);
  for (size_t i = 0; i < pixels_.size(); ++i) {
    // Pixel 10 sets 0x20 in byte 1.
    if (pixels_[i]) out[i / 8] |= static_cast<uint8_t>(0x80 >> (i % 8));
  }
  return out;
}

}  // namespace volmira
