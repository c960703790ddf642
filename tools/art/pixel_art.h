#pragma once

#include <functional>
#include <span>
#include <string_view>

#include "tools/art/rgb_canvas.h"

namespace volmira {

// A hand-drawn one-colour shape: one string per row, '#' for ink, anything else blank.
using PixelArt = std::span<const std::string_view>;

int art_width(PixelArt art);
int art_height(PixelArt art);
// Whether (x, y) of the shape is ink; false outside it.
bool art_ink(PixelArt art, int x, int y);

// Draws the ink of `art` with its top-left corner at (x, y), pixel (column, row) of the
// shape in shade(column, row).
void draw_art(RgbCanvas& canvas, PixelArt art, int x, int y,
              const std::function<Rgb(int column, int row)>& shade);
// Draws the ink moved by (dx, dy) in `colour`: a drop shadow when drawn before the shape.
void draw_art_shadow(RgbCanvas& canvas, PixelArt art, int x, int y, int dx, int dy, Rgb colour);
// Draws the blank pixels that touch ink (also diagonally) in `colour`.
void draw_art_outline(RgbCanvas& canvas, PixelArt art, int x, int y, Rgb colour);

}  // namespace volmira
