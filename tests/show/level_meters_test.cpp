#include "show/level_meters.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace volmira {
namespace {

constexpr uint32_t effect = 0x00123456;  // what the effect left in the canvas
constexpr uint32_t white = 0xFFFFFF;

struct Meters : ::testing::Test {
  std::vector<uint32_t> canvas = std::vector<uint32_t>(256 * 192, effect);
  std::atomic<uint8_t> registers[14] = {};

  void draw(uint8_t a, uint8_t b, uint8_t c) {
    registers[8] = a;
    registers[9] = b;
    registers[10] = c;
    draw_level_meters(canvas.data(), registers);
  }
  uint32_t at(int x, int y) const { return canvas[y * 256 + x]; }

  // A bar row of the channel whose bar starts at column x: black, six white, black.
  bool is_bar_row(int x, int y) const {
    if (at(x, y) != 0 || at(x + 7, y) != 0) return false;
    for (int dx = 1; dx <= 6; ++dx)
      if (at(x + dx, y) != white) return false;
    return true;
  }
  // The cleared row on top of a bar: seven black pixels, the eighth untouched.
  bool is_cleared_row(int x, int y, uint32_t eighth) const {
    for (int dx = 0; dx <= 6; ++dx)
      if (at(x + dx, y) != 0) return false;
    return at(x + 7, y) == eighth;
  }
  bool untouched_rows(int x, int from_y, int to_y) const {
    for (int y = from_y; y <= to_y; ++y)
      for (int dx = 0; dx < 8; ++dx)
        if (at(x + dx, y) != effect) return false;
    return true;
  }
  bool untouched_outside_corner() const {
    for (int y = 0; y < 192; ++y)
      for (int x = 0; x < 256; ++x)
        if ((y < 176 || x < 232) && at(x, y) != effect) return false;
    return true;
  }
};

TEST_F(Meters, BarHeightIsTheFixedAmplitude) {
  struct Case {
    uint8_t value;
    int level;
  };
  // Bit 4 hands the channel to the envelope and is ignored: 31 is level 15, 16 level 0.
  const Case cases[] = {{15, 15}, {31, 15}, {1, 1}, {17, 1}, {16, 0}, {0, 0}, {10, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.value));
    canvas.assign(canvas.size(), effect);
    draw(c.value, c.value, c.value);
    for (int x : {232, 240, 248}) {
      for (int y = 191; y > 191 - c.level; --y) EXPECT_TRUE(is_bar_row(x, y)) << x << "," << y;
      if (c.level > 0) {
        EXPECT_TRUE(is_cleared_row(x, 191 - c.level, effect));
        EXPECT_TRUE(untouched_rows(x, 0, 190 - c.level));
      } else {
        EXPECT_TRUE(untouched_rows(x, 0, 191));
      }
    }
    EXPECT_TRUE(untouched_outside_corner());
  }
}

TEST_F(Meters, ChannelsAreDrawnInTheirOwnColumns) {
  draw(15, 1, 0);
  EXPECT_TRUE(is_bar_row(232, 177));
  EXPECT_TRUE(is_cleared_row(232, 176, effect));
  EXPECT_TRUE(is_bar_row(240, 191));
  EXPECT_TRUE(is_cleared_row(240, 190, effect));
  EXPECT_TRUE(untouched_rows(240, 176, 189));
  EXPECT_TRUE(untouched_rows(248, 176, 191));
  EXPECT_TRUE(untouched_outside_corner());
}

TEST_F(Meters, AFallingLevelLeavesTheOldBarAboveAClearedRow) {
  draw(10, 10, 10);
  draw(4, 4, 4);
  for (int x : {232, 240, 248}) {
    for (int y = 188; y <= 191; ++y) EXPECT_TRUE(is_bar_row(x, y));
    // Column x + 7 of row 187 is the old bar's black edge.
    EXPECT_TRUE(is_cleared_row(x, 187, 0));
    for (int y = 182; y <= 186; ++y) EXPECT_TRUE(is_bar_row(x, y)) << "old bar at row " << y;
    EXPECT_TRUE(is_cleared_row(x, 181, effect));
  }
  EXPECT_TRUE(untouched_outside_corner());
}

// Random register bytes over a canvas that keeps what the last frames left, against
// the drawing steps written out pixel by pixel.
TEST(MetersAgainstModel, RandomRegistersOverManyFrames) {
  std::mt19937 random(4242);
  std::vector<uint32_t> canvas(256 * 192);
  for (uint32_t& p : canvas) p = random();
  std::vector<uint32_t> model = canvas;
  std::atomic<uint8_t> registers[14] = {};
  for (int frame = 0; frame < 3000; ++frame) {
    for (int r = 0; r < 14; ++r) registers[r] = static_cast<uint8_t>(random());
    // Now and then the effect repaints the corner.
    if (frame % 7 == 0) {
      for (int y = 170; y < 192; ++y)
        for (int x = 224; x < 256; ++x) canvas[y * 256 + x] = model[y * 256 + x] = random();
    }
    draw_level_meters(canvas.data(), registers);
    for (int channel = 0; channel < 3; ++channel) {
      const int x = 232 + 8 * channel;
      const int level = registers[8 + channel] & 15;
      if (level == 0) continue;
      for (int y = 191; y >= 191 - level + 1; --y) {
        model[y * 256 + x] = 0;
        for (int dx = 1; dx <= 6; ++dx) model[y * 256 + x + dx] = 0xFFFFFF;
        model[y * 256 + x + 7] = 0;
      }
      for (int dx = 0; dx <= 6; ++dx) model[(191 - level) * 256 + x + dx] = 0;
    }
    ASSERT_EQ(canvas, model) << "frame " << frame;
  }
}

}  // namespace
}  // namespace volmira
