#pragma once

#include <cstdint>

#include "assets/asset_lookup.h"

namespace volmira {

// Expands 1-bit pixels, most significant bit first, into one 32-bit pixel per bit:
// `set_colour` for a 1, 0 for a 0. Writes 8 × bits.size pixels.
void expand_one_bit_pixels(AssetView bits, uint32_t set_colour, uint32_t* pixels);

}  // namespace volmira
