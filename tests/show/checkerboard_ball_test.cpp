/*
 * Checks the checkerboard and the bouncing ball against values worked out by hand. The fixture
 * fills the canvas with a marker colour and builds two stripe images from opposite patterns; the
 * tests then call draw_checkerboard, draw_ball or both. Each call advances the effect's own phases
 * and position before drawing, so expected values depend on how many calls came before. The ball
 * data is eight 64 by 64 images: image 0 is a mask whose zero pixels let the ball through, and
 * images 1 to 7 are the pictures.
 */
#include "show/checkerboard_ball.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "assets/asset_lookup.h"
#include "show/canvas.h"

namespace volmira {
namespace {

constexpr uint32_t blue = 0x000000FF;
// A value that no drawing here produces. Zero could not serve, because black is a colour the board
// and the ball really draw.
constexpr uint32_t untouched = 0x00ABCDEF;
constexpr int frame_pixels = 64 * 64;

struct CheckerboardBallTest : ::testing::Test {
  CheckerboardBallTest() : canvas(canvas_pixels, untouched) {
    CheckerboardBall::build_stripes(effect.stripes_a, 0xF0);
    CheckerboardBall::build_stripes(effect.stripes_b, 0x0F);
  }

  uint32_t pixel(int x, int y) const { return canvas[y * canvas_width + x]; }

  // Ball frames whose mask is clear everywhere and whose image f is filled with
  // the value 0x100 + f, so the canvas shows which image was drawn.
  void use_numbered_ball_frames() {
    // Image 0, the mask, is left at zero, so the full 64 by 64 square is drawn.
    for (int f = 1; f < 8; ++f) {
      std::fill_n(effect.ball_frames.begin() + f * frame_pixels, frame_pixels, 0x100u + f);
    }
  }

  SineTables tables = SineTables::build();
  CheckerboardBall effect;
  std::vector<uint32_t> canvas;
};

// Each pattern bit covers 4 pixels, highest bit leftmost, and the pattern repeats every 32
// columns. For x = 20, (20 % 32) / 4 = 5 selects bit 2.
bool pattern_bit_is_set(uint8_t pattern, int x) {
  return (pattern >> (7 - (x % 32) / 4)) & 1;
}

TEST_F(CheckerboardBallTest, StripeRowsRotateThePatternRightByOneBit) {
  const std::vector<uint32_t>& a = effect.stripes_a;
  const std::vector<uint32_t>& b = effect.stripes_b;
  for (int x = 0; x < 16; ++x) EXPECT_EQ(a[x], blue) << x;
  for (int x = 16; x < 32; ++x) EXPECT_EQ(a[x], 0u) << x;
  // Row r holds the pattern rotated right r mod 8 times: 0xF0, 0x78, 0x3C, ...
  constexpr uint8_t rows_of_a[8] = {0xF0, 0x78, 0x3C, 0x1E, 0x0F, 0x87, 0xC3, 0xE1};
  for (int row = 0; row < 32; ++row) {
    for (int x = 0; x < canvas_width; ++x) {
      const bool set = pattern_bit_is_set(rows_of_a[row % 8], x);
      ASSERT_EQ(a[row * canvas_width + x], set ? blue : 0u) << row << ", " << x;
      // 0x0F is the complement of 0xF0 and rotating both equally keeps them so; stripes_b is
      // therefore blue exactly where stripes_a is black.
      ASSERT_EQ(b[row * canvas_width + x], set ? 0u : blue) << row << ", " << x;
    }
  }
}

TEST_F(CheckerboardBallTest, FirstFrameUsesStripeRowElevenInBandsOfSixteen) {
  effect.draw_checkerboard(canvas.data(), tables);
  EXPECT_EQ(effect.check_size_phase, 2);
  EXPECT_EQ(effect.check_shift_acc, 0.5f);
  // i = ceil(0.5) = 1, s = trunc(86.06) >> 1 = 43 & 31 = 11, n = trunc(16.78) = 16;
  // row 11 of stripes_a is 0x1E. Bands count outwards from the centre line, the
  // lower half starting with stripes_a and the upper half with stripes_b.
  for (int y = 0; y < canvas_height; ++y) {
    const bool lower = y >= 96;
    // Both halves count from 0 at the centre: rows 96 to 111 and rows 95 to 80 are band 0, rows
    // 112 to 127 and 79 to 64 are band 1.
    const int band = (lower ? y - 96 : 95 - y) / 16;
    const bool uses_a = (band % 2 == 0) == lower;
    for (int x = 0; x < canvas_width; ++x) {
      const bool a_is_blue = pattern_bit_is_set(0x1E, x);
      // As the two images are complements, a pixel is blue either where stripes_a is used and
      // blue, or where stripes_b is used and stripes_a would be black.
      ASSERT_EQ(pixel(x, y), a_is_blue == uses_a ? blue : 0u) << x << ", " << y;
    }
  }
}

TEST_F(CheckerboardBallTest, StripeRowAndBandHeightFollowTheirTables) {
  struct Frame {
    int stripe_row;  // the canvas's row 96 is stripes_a's row s
    int band;        // the first row of stripes_b below the centre is 96 + n
  };
  // Frames 1 to 5: i = 1, 1, 2, 2, 3 (ceiling of 0.5, 1.0, 1.5, ...).
  constexpr Frame frames[] = {{11, 16}, {11, 17}, {12, 18}, {12, 19}, {13, 19}};
  // Each pass draws one more frame on the same effect, so the table has to list consecutive frames
  // from the first.
  for (const Frame& f : frames) {
    effect.draw_checkerboard(canvas.data(), tables);
    const uint32_t* row_96 = canvas.data() + 96 * canvas_width;
    EXPECT_TRUE(std::equal(row_96, row_96 + canvas_width,
                           effect.stripes_a.begin() + f.stripe_row * canvas_width));
    const uint32_t* first_b = canvas.data() + (96 + f.band) * canvas_width;
    EXPECT_TRUE(std::equal(first_b, first_b + canvas_width,
                           effect.stripes_b.begin() + f.stripe_row * canvas_width));
    // The row just above must still come from stripes_a, so a band that ended early would fail
    // here.
    EXPECT_NE(pixel(0, 96 + f.band - 1), pixel(0, 96 + f.band));
  }
}

TEST_F(CheckerboardBallTest, FirstBallFrameLandsAtColumn93Row126) {
  use_numbered_ball_frames();
  effect.draw_ball(canvas.data(), tables.bounce_table);
  // The ball starts at column 92 with speed 1 and moves before it is drawn.
  EXPECT_EQ(effect.ball_x, 93);
  EXPECT_EQ(effect.ball_dir, 1);
  EXPECT_EQ(effect.ball_bounce_phase, 1);
  // (93 >> 1) & 7 = 6: image 7, at row trunc(126.43) = 126.
  EXPECT_EQ(pixel(93, 126), 0x107u);
  // The opposite corner of the square: 93 + 63 and 126 + 63. The four checks after it lie one
  // pixel outside each edge.
  EXPECT_EQ(pixel(156, 189), 0x107u);
  EXPECT_EQ(pixel(92, 126), untouched);
  EXPECT_EQ(pixel(93, 125), untouched);
  EXPECT_EQ(pixel(157, 126), untouched);
  EXPECT_EQ(pixel(93, 190), untouched);
}

TEST_F(CheckerboardBallTest, BounceAtEitherSideTakesTheDrawnSpeedWithoutMoving) {
  // State 1 draws 41 (bit 1 clear, speed 1); the state after it draws 18467 (speed 2).
  constexpr uint32_t draws_speed_1 = 1;
  constexpr uint32_t draws_speed_2 = 1 * 214013u + 2531011u;
  struct Case {
    uint8_t found_x, found_dir;
    uint32_t random_state;
    uint8_t x, dir, speed;
  };
  // A ball found above 187 or below 3 is placed relative to that bound, whatever its exact
  // position: 188 and 189 both go to 187 - 2 = 185 at speed 2, and 2 goes to 3 + 2 = 5. The last
  // two cases stand on the bounds themselves, 187 and 3, and still move on by one.
  constexpr Case cases[] = {
      {188, 1, draws_speed_1, 186, 0, 1}, {189, 1, draws_speed_2, 185, 0, 2},
      {188, 1, draws_speed_2, 185, 0, 2}, {1, 0, draws_speed_1, 4, 1, 1},
      {2, 0, draws_speed_2, 5, 1, 2},     {187, 1, draws_speed_1, 188, 1, 1},
      {3, 0, draws_speed_1, 2, 0, 1},
  };
  for (const Case& c : cases) {
    effect.ball_x = c.found_x;
    effect.ball_dir = c.found_dir;
    // An earlier case may have left speed 2, and the cases that do not bounce move by the speed
    // they find.
    effect.ball_speed = 1;
    effect.random.state = c.random_state;
    effect.draw_ball(canvas.data(), tables.bounce_table);
    EXPECT_EQ(effect.ball_x, c.x) << int{c.found_x};
    EXPECT_EQ(effect.ball_dir, c.dir) << int{c.found_x};
    EXPECT_EQ(effect.ball_speed, c.speed) << int{c.found_x};
  }
}

TEST_F(CheckerboardBallTest, RandomGeneratorYieldsFifteenBitValues) {
  BallRandom random;
  // State 1 steps to 1 * 214013 + 2531011 = 2745024, and bits 16 to 30 of that are 41. Later
  // values depend on every step before them.
  for (uint32_t expected : {41u, 18467u, 6334u, 26500u, 19169u, 15724u}) {
    EXPECT_EQ(random.next(), expected);
  }
}

TEST_F(CheckerboardBallTest, ImagesRunOneToSevenThenOneAgainEveryTwoColumns) {
  use_numbered_ball_frames();
  struct Case {
    uint8_t x;
    uint32_t image;
  };
  // The image is ((x >> 1) & 7) + 1, except that 8 becomes 1 again. So 12 gives 7, while 14 and 16
  // both give 1, which makes image 1 last four columns.
  constexpr Case cases[] = {{4, 0x103},  {5, 0x103},  {12, 0x107}, {13, 0x107},
                            {14, 0x101}, {15, 0x101}, {16, 0x101}, {18, 0x102}};
  for (const Case& c : cases) {
    // One column short, because draw_ball moves by the speed before it draws.
    effect.ball_x = static_cast<uint8_t>(c.x - 1);
    effect.ball_dir = 1;
    effect.ball_speed = 1;
    effect.draw_ball(canvas.data(), tables.bounce_table);
    // Read after the call, since draw_ball advances the bounce phase first.
    const int top = static_cast<int>(tables.bounce_table[effect.ball_bounce_phase]);
    EXPECT_EQ(pixel(c.x, top), c.image) << int{c.x};
  }
}

TEST_F(CheckerboardBallTest, MaskKeepsTheBoardAndBlackImagePixelsAreDrawn) {
  std::fill_n(effect.ball_frames.begin(), frame_pixels, 0xFFF6FF00u);  // all outside the ball
  effect.ball_frames[10 * 64 + 20] = 0;                                // except (20, 10)
  effect.ball_frames[11 * 64 + 20] = 0;                                // and (20, 11)
  effect.ball_frames[7 * frame_pixels + 10 * 64 + 20] = 0xFFF6FF00;    // image 7 yellow there
  effect.draw_ball(canvas.data(), tables.bounce_table);                // x 93, image 7, row 126
  EXPECT_EQ(pixel(93 + 20, 126 + 10), 0xFFF6FF00u);
  // Image 7 is zero here, yet the pixel is written: only the mask decides what is transparent, not
  // the picture's own black.
  EXPECT_EQ(pixel(93 + 20, 126 + 11), 0u);
  EXPECT_EQ(pixel(93 + 21, 126 + 10), untouched);
  EXPECT_EQ(pixel(93, 126), untouched);
}

TEST_F(CheckerboardBallTest, BallStaysOnTheCanvasAndEveryRowIsRewritten) {
  use_numbered_ball_frames();
  for (int frame = 0; frame < 3000; ++frame) {
    std::fill(canvas.begin(), canvas.end(), untouched);
    effect.draw_checkerboard(canvas.data(), tables);
    effect.draw_ball(canvas.data(), tables.bounce_table);
    // The bound is tested before the move, so the ball can overshoot by one step: 3 - 2 = 1 and
    // 187 + 2 = 189. At 189 its last column is 252, still on the canvas.
    ASSERT_GE(effect.ball_x, 1);
    ASSERT_LE(effect.ball_x, 189);
    ASSERT_EQ(std::count(canvas.begin(), canvas.end(), untouched), 0) << frame;
  }
}

}  // namespace
}  // namespace volmira

namespace volmira {
namespace {

TEST(BallFrames, EmbeddedFramesDrawOnlyInsideTheMask) {
  CheckerboardBall effect;
  effect.load_ball_frames();
  const AssetView asset = find_asset(134);
  // 4096 bytes at one bit per pixel are 32768 pixels, or eight images of 4096.
  ASSERT_EQ(asset.size, 4096u);
  for (int p = 0; p < 32768; ++p) {
    const bool bit = (asset.data[p / 8] >> (7 - p % 8)) & 1;
    ASSERT_EQ(effect.ball_frames[p], bit ? 0xFFF6FF00u : 0u) << p;
  }
  int inside = 0;
  for (int p = 0; p < frame_pixels; ++p) {
    if (effect.ball_frames[p] == 0) {
      ++inside;
      continue;
    }
    // Outside the ball the pictures have to be black, so the mask hides no part of them.
    for (int f = 1; f < 8; ++f) ASSERT_EQ(effect.ball_frames[f * frame_pixels + p], 0u) << f;
  }
  EXPECT_GT(inside, 1000) << "the ball covers much of its square";
  EXPECT_LT(inside, frame_pixels);
}

}  // namespace
}  // namespace volmira
