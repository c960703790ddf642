/*
 * Paints shapes written as rows of text onto a canvas. The shadow is draw_art with a constant
 * shade, and both drawing and outlining decide pixel by pixel through art_ink, which counts
 * anything beyond the shape as blank. Nothing is kept between calls, so the caller's order sets
 * the layering: later pixels cover earlier ones.
 */
#include "tools/art/pixel_art.h"

#include <algorithm>

namespace volmira {

int art_width(PixelArt art) {
  size_t width = 0;
  for (std::string_view row : art) width = std::max(width, row.size());
  return static_cast<int>(width);
}

int art_height(PixelArt art) {
  return static_cast<int>(art.size());
}

bool art_ink(PixelArt art, int x, int y) {
  if (y < 0 || y >= art_height(art) || x < 0) return false;
  const std::string_view row = art[static_cast<size_t>(y)];
  // Rows may be shorter than the widest one; the missing right end counts as blank.
  return static_cast<size_t>(x) < row.size() && row[static_cast<size_t>(x)] == '#';
}

void draw_art(RgbCanvas& canvas, PixelArt art, int x, int y,
              const std::function<Rgb(int column, int row)>& shade) {
  for (int row = 0; row < art_height(art); ++row) {
    for (int column = 0; column < art_width(art); ++column) {
      if (art_ink(art, column, row)) canvas.set(x + column, y + row, shade(column, row));
    }
  }
}

void draw_art_shadow(RgbCanvas& canvas, PixelArt art, int x, int y, int dx, int dy, Rgb colour) {
  draw_art(canvas, art, x + dx, y + dy, [colour](int, int) { return colour; });
}

void draw_art_outline(RgbCanvas& canvas, PixelArt art, int x, int y, Rgb colour) {
  // The scan reaches one pixel past each side because blanks outside the shape can touch ink too:
  // a 3 × 14 shape is scanned as 5 × 16.
  for (int row = -1; row <= art_height(art); ++row) {
    for (int column = -1; column <= art_width(art); ++column) {
      if (art_ink(art, column, row)) continue;
      bool touches = false;
      for (int ny = row - 1; ny <= row + 1; ++ny) {
        for (int nx = column - 1; nx <= column + 1; ++nx) touches |= art_ink(art, nx, ny);
      }
      if (touches) canvas.set(x + column, y + row, colour);
    }
  }
}

}  // namespace volmira
