/*
 * Holds the raster bars to worked-out colours and rows. The fixture builds a 16-row colour
 * template and fills the canvas with a marker, so a row that no bar covers can be told from a
 * drawn one. A draw first moves the phase on by one, then puts 32 bars at rows read from the wave,
 * later bars over earlier ones, and leaves uncovered rows as they were.
 */
#include "show/raster_bars.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "show/canvas.h"

namespace volmira {
namespace {

constexpr uint32_t untouched = 0x12345678;

// The template rows built from the set-up values 0xFF08E958 and 0x00101014.
constexpr std::array<uint32_t, 16> template_rows = {
    0xFF08E958, 0xFF18F96C, 0xFF290980, 0xFF391994, 0xFF4929A8, 0xFF5939BC, 0xFF6949D0, 0xFF7959E4,
    0xFF8969F8, 0xFF7959E4, 0xFF6949D0, 0xFF5939BC, 0xFF4929A8, 0xFF391994, 0xFF290980, 0xFF18F96C};

struct RasterBarsTest : ::testing::Test {
  RasterBarsTest() : canvas(canvas_pixels, untouched) {
    bars.build_bar_template(0xFF08E958, 0x00101014);
  }

  uint32_t pixel(int x, int y) const { return canvas[y * canvas_width + x]; }

  SineTables tables = SineTables::build();
  RasterBars bars;
  std::vector<uint32_t> canvas;
};

// Whole 32-bit values are added, so a byte's overflow carries into the one above: 0xFF18F96C +
// 0x00101014 is 0xFF290980.
TEST_F(RasterBarsTest, TemplateStepsUpToRowEightAndBackWithCarriesAcrossChannels) {
  for (int row = 0; row < 16; ++row) {
    for (int x = 0; x < canvas_width; ++x) {
      ASSERT_EQ(bars.bar_template[row * canvas_width + x], template_rows[row])
          << "row " << row << " column " << x;
    }
  }
}

TEST_F(RasterBarsTest, FirstFrameStacksTheBarsAtTheirWavePositions) {
  // trunc(bar_wave[(38 + 8k) mod 256]) for bars k = 0..31.
  constexpr std::array<int, 32> tops = {158, 167, 173, 175, 175, 170, 163, 153, 140, 125, 109,
                                        92,  75,  58,  42,  28,  17,  8,   2,   0,   0,   5,
                                        12,  22,  35,  50,  66,  83,  100, 117, 133, 147};
  bars.draw_raster_bars(canvas.data(), tables.bar_wave);
  EXPECT_EQ(bars.bar_phase, 38);

  std::array<uint32_t, canvas_height> expected;
  expected.fill(untouched);
  // Ascending k matters, as a later bar overwrites an earlier one: row 163 gets row 0 of bar 6,
  // then row 10 of bar 7, which stays.
  for (uint32_t k = 0; k < tops.size(); ++k) {
    for (int r = 0; r < 16; ++r) expected[tops[k] + r] = template_rows[r] - k * 0x00100701;
  }
  for (int y = 0; y < canvas_height; ++y) {
    for (int x = 0; x < canvas_width; ++x) ASSERT_EQ(pixel(x, y), expected[y]) << x << ", " << y;
  }
  // Bar 0 is hidden under later bars; these rows show bars 31, 7 and 6.
  EXPECT_EQ(pixel(0, 155), 0xFD9890D9u);
  EXPECT_EQ(pixel(17, 163), 0xFEF918C9u);
  EXPECT_EQ(pixel(255, 171), 0xFF293FF2u);
  EXPECT_EQ(pixel(0, 191), untouched) << "only a bar at row 176 reaches the bottom row";
}

TEST_F(RasterBarsTest, EachBarIsTheTemplateShiftedDownInColour) {
  // A wave that puts bar 1 alone at row 100 and all others at row 0, where bar 31 wins.
  SineTable wave{};
  // Bar 1 reads entry 46, the phase 38 plus 8 per bar.
  wave[38 + 8] = 100;
  bars.draw_raster_bars(canvas.data(), wave);
  EXPECT_EQ(pixel(0, 100), 0xFEF8E257u);
  EXPECT_EQ(pixel(255, 108), 0xFF8969F8u - 0x00100701u);
  EXPECT_EQ(pixel(0, 8), 0xFD9890D9u);
  EXPECT_EQ(pixel(0, 0), 0xFF08E958u - 31 * 0x00100701u);
  EXPECT_EQ(pixel(0, 16), untouched);
}

TEST_F(RasterBarsTest, PatternRepeatsAfterTheWholePeriodAndStaysOnTheCanvas) {
  bars.draw_raster_bars(canvas.data(), tables.bar_wave);
  const std::vector<uint32_t> first = canvas;
  int lowest = 0;
  for (int frame = 1; frame < 256; ++frame) {
    bars.draw_raster_bars(canvas.data(), tables.bar_wave);
    lowest = std::max(lowest, static_cast<int>(tables.bar_wave[bars.bar_phase]));
  }
  // A bar is 16 rows high, so a top at 176 ends on row 191, the canvas's last.
  EXPECT_EQ(lowest, 176);
  EXPECT_EQ(bars.bar_phase, 37) << "wrapped from 255 through 0";
  // Without this, a last draw that missed a row could pass on what earlier frames left there.
  std::fill(canvas.begin(), canvas.end(), untouched);
  bars.draw_raster_bars(canvas.data(), tables.bar_wave);
  EXPECT_EQ(canvas, first);
}

}  // namespace
}  // namespace volmira
