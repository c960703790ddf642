#pragma once

#include <cstdint>
#include <vector>

#include "assets/button_strip.h"
#include "tools/art/rgb_canvas.h"

namespace volmira {

enum class ButtonLook { normal, pressed };

// A raised (normal) or sunken (pressed) metal plate filling the rectangle.
void draw_plate(RgbCanvas& canvas, int x, int y, int width, int height, ButtonLook look);

// One 16 × 16 button image. For the stereo/mono switch the normal look is the lit
// "stereo" image and the pressed look the dark "mono" one.
RgbCanvas draw_button(ButtonImage image, ButtonLook look);

// The five images side by side, 80 × 16.
RgbCanvas draw_strip(ButtonLook look);

// A strip as its asset bytes: red, green, blue triplets, top row first, no header.
std::vector<uint8_t> strip_asset_bytes(const RgbCanvas& strip);

}  // namespace volmira
