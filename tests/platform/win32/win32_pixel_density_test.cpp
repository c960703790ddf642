#include "platform/win32/program/win32_pixel_density.h"

#include <gtest/gtest.h>

namespace volmira {
namespace {

// The whole scale nearest the density, halves up: 125 % stays at 1 ×, 150 % and
// 175 % show 2 × 2 blocks, as 200 % does.
TEST(Win32PixelDensity, TheScaleIsTheWholeOneNearestTheDensity) {
  struct Case {
    uint32_t dpi;
    int32_t scale;
  };
  for (const Case c : {Case{0, 1}, Case{96, 1}, Case{120, 1}, Case{143, 1}, Case{144, 2},
                       Case{168, 2}, Case{192, 2}, Case{239, 2}, Case{240, 3}, Case{288, 3}}) {
    EXPECT_EQ(scale_for_density(c.dpi), c.scale) << c.dpi << " pixels per inch";
  }
}

}  // namespace
}  // namespace volmira
