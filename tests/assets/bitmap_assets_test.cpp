#include <gtest/gtest.h>

#include <algorithm>

#include "assets/asset_lookup.h"
#include "tests/assets/asset_regeneration.h"

namespace volmira {
namespace {

// One picture inside a one-bit asset: rows of bytes_per_row bytes from `offset`,
// bit 7 leftmost.
struct OneBitView {
  AssetView asset;
  size_t offset;
  int bytes_per_row;
  int height;

  int width() const { return 8 * bytes_per_row; }
  bool ink(int x, int y) const {
    const uint8_t byte = asset.data[offset + static_cast<size_t>(y) * bytes_per_row + x / 8];
    return (byte >> (7 - x % 8)) & 1;
  }
  int ink_in_row(int y) const {
    int count = 0;
    for (int x = 0; x < width(); ++x) count += ink(x, y);
    return count;
  }
  int ink_count() const {
    int count = 0;
    for (int y = 0; y < height; ++y) count += ink_in_row(y);
    return count;
  }
  int inked_rows() const {
    int first = height, last = -1;
    for (int y = 0; y < height; ++y) {
      if (ink_in_row(y) > 0) first = std::min(first, y), last = y;
    }
    return last - first + 1;
  }
  int differing_pixels(const OneBitView& other) const {
    int count = 0;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width(); ++x) count += ink(x, y) != other.ink(x, y);
    }
    return count;
  }
  bool same_pixels(const OneBitView& other) const {
    return std::equal(asset.data + offset, asset.data + offset + bytes_per_row * height,
                      other.asset.data + other.offset);
  }
};

OneBitView small_glyph(int code) {
  return {find_asset(109), (code - 32) * 8u, 1, 8};
}
OneBitView big_glyph(int code) {
  return {find_asset(135), (code - 32) * 72u, 3, 24};
}
OneBitView ball_frame(int frame) {
  return {find_asset(134), frame * 512u, 8, 64};
}
OneBitView sprite_image() {
  return {find_asset(139), 0, 2, 16};
}
OneBitView sprite_mask() {
  return {find_asset(139), 32, 2, 16};
}

TEST(BitmapAssets, HaveTheirCatalogueSizes) {
  EXPECT_EQ(find_asset(109).size, 768u);
  EXPECT_EQ(find_asset(134).size, 4096u);
  EXPECT_EQ(find_asset(135).size, 4608u);
  EXPECT_EQ(find_asset(139).size, 64u);
}

TEST(SmallFont, SpaceAndCode127AreBlankAndEveryOtherPrintableHasInk) {
  EXPECT_EQ(small_glyph(32).ink_count(), 0);
  EXPECT_EQ(small_glyph(127).ink_count(), 0);
  for (int code = 33; code <= 126; ++code) {
    EXPECT_GT(small_glyph(code).ink_count(), 0) << "code " << code;
  }
}

TEST(SmallFont, RowSevenIsEmptyInAllGlyphsButAtMostOne) {
  int glyphs_using_row_7 = 0;
  for (int code = 32; code <= 127; ++code)
    glyphs_using_row_7 += small_glyph(code).ink_in_row(7) > 0;
  EXPECT_LE(glyphs_using_row_7, 1);
}

TEST(SmallFont, GlyphsAreDistinct) {
  for (int a = 33; a <= 126; ++a) {
    for (int b = a + 1; b <= 126; ++b) {
      EXPECT_FALSE(small_glyph(a).same_pixels(small_glyph(b)))
          << static_cast<char>(a) << " and " << static_cast<char>(b);
    }
  }
}

TEST(BigFont, SpaceIsClearAndEveryOtherGlyphHasInk) {
  EXPECT_EQ(big_glyph(32).ink_count(), 0);
  for (int code = 33; code <= 95; ++code) {
    EXPECT_GT(big_glyph(code).ink_count(), 0) << "code " << code;
  }
}

// The scroller must read at a glance: letters and digits stand nearly the whole cell.
TEST(BigFont, LettersAndDigitsFillTheCellHeight) {
  constexpr int min_rows = 20;
  for (int code = '0'; code <= 'Z'; ++code) {
    if (code > '9' && code < 'A') continue;
    EXPECT_GE(big_glyph(code).inked_rows(), min_rows) << static_cast<char>(code);
  }
}

TEST(BigFont, GlyphsAreDistinct) {
  for (int a = 33; a <= 95; ++a) {
    for (int b = a + 1; b <= 95; ++b) {
      EXPECT_FALSE(big_glyph(a).same_pixels(big_glyph(b)))
          << static_cast<char>(a) << " and " << static_cast<char>(b);
    }
  }
}

// Outside the round outline every pixel of a mask is set; inside, one unbroken run
// of clear pixels per row.
void expect_round_mask(const OneBitView& mask) {
  EXPECT_EQ(mask.ink_in_row(0), mask.width()) << "row 0 all set";
  for (int y = 0; y < mask.height; ++y) {
    int runs = 0;
    for (int x = 0; x < mask.width(); ++x)
      runs += !mask.ink(x, y) && (x == 0 || mask.ink(x - 1, y));
    EXPECT_LE(runs, 1) << "row " << y;
  }
  EXPECT_FALSE(mask.ink(mask.width() / 2, mask.height / 2)) << "centre inside";
}

void expect_no_ink_under_mask(const OneBitView& image, const OneBitView& mask) {
  for (int y = 0; y < mask.height; ++y) {
    for (int x = 0; x < mask.width(); ++x) {
      EXPECT_FALSE(image.ink(x, y) && mask.ink(x, y)) << "at " << x << ", " << y;
    }
  }
}

TEST(BallFrames, MaskIsRoundWithWidestRowsOf63ClearPixels) {
  const OneBitView mask = ball_frame(0);
  expect_round_mask(mask);
  int widest = 0;
  for (int y = 0; y < 64; ++y) widest = std::max(widest, 64 - mask.ink_in_row(y));
  EXPECT_EQ(widest, 63);
  EXPECT_EQ(64 - mask.ink_in_row(32), 63) << "middle row";
}

TEST(BallFrames, ImagesHaveNoInkUnderTheMaskAndAreMostlyYellowAndBlack) {
  const OneBitView mask = ball_frame(0);
  const int inside = 64 * 64 - mask.ink_count();
  for (int f = 1; f <= 7; ++f) {
    SCOPED_TRACE(f);
    expect_no_ink_under_mask(ball_frame(f), mask);
    const int yellow = ball_frame(f).ink_count();
    EXPECT_GT(yellow, inside / 4);
    EXPECT_LT(yellow, inside * 3 / 4);
  }
}

TEST(BallFrames, EveryImageDiffersFromEveryOther) {
  for (int a = 1; a <= 7; ++a) {
    for (int b = a + 1; b <= 7; ++b) {
      EXPECT_FALSE(ball_frame(a).same_pixels(ball_frame(b))) << a << " and " << b;
    }
  }
}

// Shown in the order 1, 2, ..., 7, 1, the ball turns by the same step each time, the
// step from 7 back to 1 included, and the frames form a cycle: frames further
// apart in it differ more than neighbours do.
TEST(BallFrames, TurnByEvenStepsAroundACycleOfSeven) {
  constexpr int images = 7;
  auto next = [](int f) { return f % images + 1; };
  int step_sum = 0, largest_step = 0;
  for (int f = 1; f <= images; ++f) {
    const int step = ball_frame(f).differing_pixels(ball_frame(next(f)));
    step_sum += step;
    largest_step = std::max(largest_step, step);
  }
  const int mean_step = step_sum / images;
  for (int f = 1; f <= images; ++f) {
    const int step = ball_frame(f).differing_pixels(ball_frame(next(f)));
    EXPECT_GT(step, mean_step * 3 / 4) << f << " to " << next(f);
    EXPECT_LT(step, mean_step * 5 / 4) << f << " to " << next(f);
    for (int g = 1; g <= images; ++g) {
      if (g == f || g == next(f) || f == next(g)) continue;
      EXPECT_GT(ball_frame(f).differing_pixels(ball_frame(g)), largest_step) << f << " and " << g;
    }
  }
}

TEST(SmallSprite, MaskIsRoundAndTheImageHasInkOnlyInsideIt) {
  expect_round_mask(sprite_mask());
  expect_no_ink_under_mask(sprite_image(), sprite_mask());
  EXPECT_GT(sprite_image().ink_count(), 0);
}

TEST(BitmapAssets, GeneratorsRegenerateTheCommittedBytes) {
  expect_regenerates("make_small_font", {109});
  expect_regenerates("make_big_font", {135});
  expect_regenerates("make_ball", {134, 139});
}

}  // namespace
}  // namespace volmira
