#pragma once

#include "tools/art/rgb_canvas.h"

namespace volmira {

constexpr int wordmark_height = 14;  // letter height; outline and shadow add up to 3 more rows

int wordmark_width();

// Draws "VOLMIRA" in chrome letters with a dark outline and drop shadow, the top-left
// corner of the first letter at (x, y).
void draw_wordmark(RgbCanvas& canvas, int x, int y);

}  // namespace volmira
