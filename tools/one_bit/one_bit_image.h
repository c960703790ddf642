#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace volmira {

// A one-bit picture as the fonts and ball frames are stored: rows top to bottom,
// eight pixels a byte with bit 7 leftmost, a set bit being ink.
class OneBitImage {
 public:
  // Width must be a multiple of 8: stored rows have no padding bits.
  OneBitImage(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  bool ink(int x, int y) const;
  void set_ink(int x, int y, bool ink);

  // The stored bytes, row after row.
  std::vector<uint8_t> bytes() const;

 private:
  int width_;
  int height_;
  std::vector<bool> pixels_;
};

}  // namespace volmira
