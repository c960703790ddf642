/*
 * Unpacks each byte's eight bits through one advancing pointer, with no padding between rows.
 */
#include "show/one_bit_pixels.h"

namespace volmira {

void expand_one_bit_pixels(AssetView bits, uint32_t set_colour, uint32_t* pixels) {
  for (size_t i = 0; i < bits.size; ++i) {
    for (int bit = 7; bit >= 0; --bit) *pixels++ = (bits.data[i] >> bit) & 1 ? set_colour : 0;
  }
}

}  // namespace volmira
