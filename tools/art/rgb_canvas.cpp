/*
 * Keeps a picture as one row-major array and sends all drawing through set, which drops points
 * outside it. Rectangles, frames and copied pictures can therefore hang over an edge without
 * clipping of their own. The packed form keeps the same pixel order.
 */
#include "tools/art/rgb_canvas.h"

namespace volmira {

RgbCanvas::RgbCanvas(int width, int height, Rgb fill)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, fill) {}

void RgbCanvas::set(int x, int y, Rgb colour) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<size_t>(y) * width_ + x] = colour;
}

void RgbCanvas::fill_rect(int x, int y, int width, int height, Rgb colour) {
  for (int row = y; row < y + height; ++row) {
    for (int column = x; column < x + width; ++column) set(column, row, colour);
  }
}

void RgbCanvas::frame_rect(int x, int y, int width, int height, Rgb top_left, Rgb bottom_right) {
  // The bottom and right edges are drawn in full and the other two stop one pixel short, so the
  // top-right and bottom-left corners keep the bottom_right colour.
  fill_rect(x, y + height - 1, width, 1, bottom_right);
  fill_rect(x + width - 1, y, 1, height, bottom_right);
  fill_rect(x, y, width - 1, 1, top_left);
  fill_rect(x, y, 1, height - 1, top_left);
}

void RgbCanvas::blit(const RgbCanvas& source, int x, int y) {
  for (int row = 0; row < source.height(); ++row) {
    for (int column = 0; column < source.width(); ++column) {
      set(x + column, y + row, source.at(column, row));
    }
  }
}

std::vector<uint32_t> RgbCanvas::packed() const {
  std::vector<uint32_t> words;
  words.reserve(pixels_.size());
  for (const Rgb& pixel : pixels_) words.push_back(pixel.packed());
  return words;
}

}  // namespace volmira
