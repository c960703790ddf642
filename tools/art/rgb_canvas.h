#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace volmira {

struct Rgb {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;

  bool operator==(const Rgb&) const = default;
  uint32_t packed() const { return static_cast<uint32_t>(r) << 16 | g << 8 | b; }
};

// A true-colour drawing surface for the asset generators, row 0 at the top. Writes
// outside the surface are dropped, so shapes may overhang its edges.
class RgbCanvas {
 public:
  RgbCanvas(int width, int height, Rgb fill = {});

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<Rgb>& pixels() const { return pixels_; }

  Rgb at(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
  void set(int x, int y, Rgb colour);
  void fill_rect(int x, int y, int width, int height, Rgb colour);
  // A one-pixel outline: `top_left` along the top and left edges, `bottom_right`
  // along the bottom and right edges.
  void frame_rect(int x, int y, int width, int height, Rgb top_left, Rgb bottom_right);
  // Copies all of `source` with its top-left pixel at (x, y).
  void blit(const RgbCanvas& source, int x, int y);

  // Packed 0x00RRGGBB pixels, for previews.
  std::vector<uint32_t> packed() const;

 private:
  int width_;
  int height_;
  std::vector<Rgb> pixels_;
};

}  // namespace volmira
