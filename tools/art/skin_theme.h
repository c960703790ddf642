#pragma once

#include "tools/art/rgb_canvas.h"

namespace volmira {

// The colour ramps shared by the skin and the button strips, so that the skin's
// palette holds every colour of the buttons drawn into it.
constexpr int steel_levels = 24;  // blue-grey metal, 0 near black to 23 near white
constexpr int glow_levels = 16;   // cyan light, 0 unlit to 15 brightest
constexpr int ember_levels = 8;   // red, for the close mark

Rgb steel(int level);
Rgb glow(int level);
Rgb ember(int level);

}  // namespace volmira
