/*
 * Checks that packed bits become 32-bit pixels from the top bit down: 0b01100000 as the second
 * byte lights pixels 9 and 10.
 */
#include "show/one_bit_pixels.h"

#include <gtest/gtest.h>

#include <vector>

namespace volmira {
namespace {

TEST(OneBitPixels, ExpandsMostSignificantBitFirst) {
  const uint8_t bits[] = {0b10000001, 0b01100000};
  std::vector<uint32_t> pixels(16, 7);
  expand_one_bit_pixels({bits, sizeof bits}, 0xFFF6FF00, pixels.data());
  const uint32_t y = 0xFFF6FF00;
  EXPECT_EQ(pixels, (std::vector<uint32_t>{y, 0, 0, 0, 0, 0, 0, y, 0, y, y, 0, 0, 0, 0, 0}));
}

}  // namespace
}  // namespace volmira
