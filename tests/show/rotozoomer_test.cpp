/*
 * Draws the rotozoomer from a texture of numbered texels and reads off the canvas which texel each
 * pixel shows. A draw uses its offset and zoom first and steps them for the next frame afterwards,
 * so the state read before a draw is what that draw shows, and frames have to be drawn in order
 * from a fresh object. The static rotozoom takes its start, angle and zoom as arguments instead.
 * Last, the embedded texture is loaded and its size, stride and pixel format are checked.
 */
#include "show/rotozoomer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>
#include <vector>

#include "show/canvas.h"

namespace volmira {
namespace {

struct RotozoomerTest : ::testing::Test {
  // Texel (u, v) holds 128 v + u, so every canvas pixel names the texel it shows.
  RotozoomerTest() : texture(128 * 128), canvas(canvas_pixels, 0xDEAD) {
    std::iota(texture.begin(), texture.end(), 0u);
    roto.texture.pixels = texture;
  }

  struct Texel {
    uint32_t u, v;
  };
  // Undoes the numbering: 6211 is u = 6211 % 128 = 67 and v = 6211 / 128 = 48.
  Texel texel_at(int x, int y) const {
    const uint32_t t = canvas[y * canvas_width + x];
    return {t % 128, t / 128};
  }

  // Weights each texel by its pixel's index mod 7, so that a shifted or turned
  // picture gives a different sum.
  uint64_t weighted_sum() const {
    // 256 mod 7 is 4, so a column's weight differs from one row to the next and a vertical shift
    // shows as well as a sideways one.
    uint64_t sum = 0;
    for (int i = 0; i < canvas_pixels; ++i) sum += uint64_t{canvas[i]} * (1 + i % 7);
    return sum;
  }

  Rotozoomer roto;
  std::vector<uint32_t> texture;
  std::vector<uint32_t> canvas;
};

TEST_F(RotozoomerTest, FramesMatchAnIndependentModel) {
  struct Frame {
    int frame;
    double zoom;  // as drawn
    uint64_t sum;
    Texel top_left, top_right, bottom_left, bottom_right, at_100_50;
  };
  // Frame 1: zoom 0, every pixel texel (0, 0). Frame 2: zoom 0.01, offset 1, angle 2:
  // du 654, dv 32. Frame 129 draws offset 128 (the same as 0) with du and dv
  // negative; frame 1025 has dv negative; frame 312 draws the largest zoom.
  const Frame frames[] = {
      {1, 0.0, 0, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
      {2, 0.01, 38362242, {1, 1}, {3, 1}, {0, 2}, {3, 3}, {1, 1}},
      {3, 0.02, 90975207, {2, 2}, {7, 2}, {1, 5}, {6, 6}, {3, 3}},
      {129, 1.280000000000001, 1571437746, {0, 0}, {67, 48}, {59, 18}, {126, 67}, {19, 34}},
      {130, 1.290000000000001, 1582549111, {1, 1}, {67, 41}, {66, 19}, {5, 59}, {21, 32}},
      {312, 3.1099999999999777, 1610437207, {55, 55}, {15, 51}, {89, 24}, {50, 21}, {115, 13}},
      {313, 3.099999999999978, 1610084560, {56, 56}, {14, 50}, {92, 24}, {51, 19}, {116, 13}},
      {700, 0.8100000000000003, 1648386578, {59, 59}, {23, 115}, {48, 0}, {13, 57}, {59, 21}},
      {1025, 2.159999999999998, 1565930336, {0, 0}, {38, 114}, {10, 28}, {48, 14}, {90, 102}},
      {1500, 2.629999999999988, 1610915736, {91, 91}, {74, 62}, {16, 78}, {127, 50}, {92, 81}},
  };
  // Counts the draws made so far; the table's frames must rise, because the state can't go back.
  int frame = 0;
  for (const Frame& f : frames) {
    while (frame < f.frame - 1) {
      roto.draw_rotozoomer(canvas.data());
      ++frame;
    }
    // Compared exactly: the zoom is a running sum of steps of 0.01, and by frame 129 rounding has
    // made it 1.280000000000001. Computing it as 128 * 0.01 would fail here.
    EXPECT_EQ(roto.roto_zoom, f.zoom) << f.frame;
    roto.draw_rotozoomer(canvas.data());
    ++frame;
    EXPECT_EQ(weighted_sum(), f.sum) << f.frame;
    const Texel corners[] = {texel_at(0, 0), texel_at(255, 0), texel_at(0, 191), texel_at(255, 191),
                             texel_at(100, 50)};
    const Texel expected[] = {f.top_left, f.top_right, f.bottom_left, f.bottom_right, f.at_100_50};
    for (int k = 0; k < 5; ++k) {
      EXPECT_EQ(corners[k].u, expected[k].u) << f.frame << " sample " << k;
      EXPECT_EQ(corners[k].v, expected[k].v) << f.frame << " sample " << k;
    }
  }
}

TEST_F(RotozoomerTest, ZoomTurnsAfterTheUpdatesThatPassItsBounds) {
  struct Turn {
    int frame;
    double zoom;
    double step;
  };
  // The first frame's update (0 + 0.01) already counts as below 0.02.
  constexpr Turn turns[] = {{1, 0.01, 0.01},
                            {311, 3.1099999999999777, -0.01},
                            {620, 0.01999999999999969, 0.01},
                            {929, 3.1099999999999777, -0.01},
                            {1238, 0.01999999999999969, 0.01}};
  std::vector<Turn> seen;
  double step = 0;
  for (int frame = 1; frame <= 1300; ++frame) {
    roto.draw_rotozoomer(canvas.data());
    // The first frame is recorded whatever its step is, as the start of the first climb.
    if (roto.roto_zoom_step != step || frame == 1) {
      seen.push_back({frame, roto.roto_zoom, roto.roto_zoom_step});
      step = roto.roto_zoom_step;
    }
  }
  ASSERT_EQ(seen.size(), std::size(turns));
  for (size_t k = 0; k < seen.size(); ++k) {
    EXPECT_EQ(seen[k].frame, turns[k].frame);
    EXPECT_EQ(seen[k].zoom, turns[k].zoom) << turns[k].frame;
    EXPECT_EQ(seen[k].step, turns[k].step) << turns[k].frame;
  }
}

// The offset goes from 1 to 128 and back to 1, not through 0: frame 128 leaves 128 and frame 129
// leaves 1. The texture repeats every 128 texels, so a start of 128 has to give the same picture
// as 0.
TEST_F(RotozoomerTest, OffsetCountsOneTo128AndAStartOf128IsZero) {
  for (int frame = 1; frame <= 300; ++frame) {
    roto.draw_rotozoomer(canvas.data());
    EXPECT_EQ(roto.roto_scroll, (frame - 1) % 128 + 1) << frame;
  }
  Rotozoomer::rotozoom(canvas.data(), texture.data(), 128, 128, -200, 1.7);
  const std::vector<uint32_t> from_128 = canvas;
  Rotozoomer::rotozoom(canvas.data(), texture.data(), 0, 0, -200, 1.7);
  EXPECT_EQ(canvas, from_128);
}

// With a step of -1, pixel 1 reads u = -1, which must wrap to 127. Pixel 129 has passed the edge
// twice, and -129 wraps to 127 again.
TEST_F(RotozoomerTest, NegativeStepsComeBackInAtTheFarSide) {
  // Angle 128 units is π: one texel per pixel, going left and up.
  Rotozoomer::rotozoom(canvas.data(), texture.data(), 0, 0, 128, 1.0);
  EXPECT_EQ(texel_at(0, 0).u, 0u);
  EXPECT_EQ(texel_at(1, 0).u, 127u);
  EXPECT_EQ(texel_at(2, 0).u, 126u);
  EXPECT_EQ(texel_at(0, 1).v, 127u);
  EXPECT_EQ(texel_at(129, 0).u, 127u);
}

}  // namespace
}  // namespace volmira

namespace volmira {
namespace {

TEST(RotozoomerTexture, IsTheEmbeddedImagePacked) {
  Rotozoomer roto;
  roto.load_texture();
  EXPECT_EQ(roto.texture.width, 128);
  EXPECT_EQ(roto.texture.height, 128);
  EXPECT_EQ(roto.texture.stride, 128 * 4);
  ASSERT_EQ(roto.texture.pixels.size(), 128u * 128u);
  // Packed pixels keep their colour in the low 24 bits and leave the top byte 0.
  EXPECT_TRUE(std::all_of(roto.texture.pixels.begin(), roto.texture.pixels.end(),
                          [](uint32_t p) { return p <= 0xFFFFFF; }));
  // More than two colours rules out a blank or two-tone buffer.
  EXPECT_GT(std::set(roto.texture.pixels.begin(), roto.texture.pixels.end()).size(), 2u);
  // The first frame shows texel (0, 0) everywhere.
  std::vector<uint32_t> canvas(canvas_pixels, 0xDEAD);
  roto.draw_rotozoomer(canvas.data());
  EXPECT_TRUE(std::all_of(canvas.begin(), canvas.end(),
                          [&](uint32_t p) { return p == roto.texture.pixels[0]; }));
}

}  // namespace
}  // namespace volmira
