/*
 * Runs the scroller frame by frame and reads the letters back from canvas pixels numbered by
 * glyph, row and column. Eleven slots of 24 columns slide left one column a frame; when the offset
 * would pass 0 it returns to 24, the letters move down one slot and the next character enters slot
 * 10. A letter's height is the wave entry at the frame's phase plus the steps of the slots up to
 * its own. A draw does not clear the canvas, so tests that compare frames clear it first. The
 * embedded font is checked at the end.
 */
#include "show/sine_scroller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "assets/asset_lookup.h"
#include "show/canvas.h"

namespace volmira {
namespace {

constexpr uint32_t untouched = 0;

struct SineScrollerTest : ::testing::Test {
  // Glyph g's pixel (row, column) is 0x10000 g + 0x100 row + column + 1, so every
  // drawn canvas pixel names its glyph, row and column. The space stays clear.
  SineScrollerTest() : canvas(canvas_pixels, untouched) {
    for (int g = 1; g < 64; ++g) {
      for (int p = 0; p < 576; ++p) {
        scroller.big_font[g * 576 + p] = 0x10000u * g + 0x100u * (p / 24) + p % 24 + 1;
      }
    }
    // Puts every letter's top on row 10, whatever the phase and steps.
    flat_wave.fill(10.0f);
  }

  struct Drawn {
    char character;
    int row, column;  // within the glyph
  };
  static bool is_drawn(uint32_t pixel) { return pixel != untouched; }
  // 0x210206 less 1 is 0x210205: glyph 0x21, which is 'A', row 2, column 5.
  static Drawn decode(uint32_t pixel) {
    const uint32_t p = pixel - 1;
    return {static_cast<char>(32 + (p >> 16)), static_cast<int>(p >> 8 & 0xFF),
            static_cast<int>(p & 0xFF)};
  }
  uint32_t pixel(int x, int y) const { return canvas[y * canvas_width + x]; }

  // The canvas columns on row `y` that show some glyph.
  std::vector<int> drawn_columns(int y) const {
    std::vector<int> columns;
    for (int x = 0; x < canvas_width; ++x) {
      if (is_drawn(pixel(x, y))) columns.push_back(x);
    }
    return columns;
  }

  // Needs 11 characters, none below 32. The slots point into big_font, so a later change to the
  // font shows in the next draw; a step of 0 keeps all letters on one wave entry.
  void fill_slots(const char* characters) {
    for (int k = 0; k < 11; ++k) {
      const auto c = static_cast<uint8_t>(characters[k]);
      scroller.scroll_slots[k] = {c, 0, scroller.big_font.data() + (c - 32) * 576};
    }
  }

  // Draws one frame with offset `s`, no shift.
  void draw_at_offset(int s, const SineTable& wave) {
    std::fill(canvas.begin(), canvas.end(), untouched);
    // The draw lowers the offset before using it, hence s + 1. Starting it at 0 would shift the
    // slots instead, which s from 0 to 24 avoids.
    scroller.scroll_offset = static_cast<int8_t>(s + 1);
    scroller.draw_scroller(canvas.data(), wave);
  }

  SineTables tables = SineTables::build();
  SineTable flat_wave;
  SineScroller scroller;
  std::vector<uint32_t> canvas;
};

// The offset starts at 24 and reaches 0 in frame 24, so frame 25 makes the first shift. The text
// position moves on before it is read, which passes over the X at position 0.
TEST_F(SineScrollerTest, FirstLetterIsTakenInFrame25FromPositionOne) {
  scroller.text = "XAB";
  for (int frame = 1; frame <= 24; ++frame) {
    scroller.draw_scroller(canvas.data(), tables.wave_table);
    EXPECT_EQ(scroller.scroll_offset, 24 - frame);
    EXPECT_EQ(scroller.scroll_text_pos, 0);
  }
  EXPECT_TRUE(std::all_of(canvas.begin(), canvas.end(), [](uint32_t p) { return p == 0; }));
  scroller.draw_scroller(canvas.data(), tables.wave_table);
  EXPECT_EQ(scroller.scroll_offset, 24);
  EXPECT_EQ(scroller.scroll_text_pos, 1);
  EXPECT_EQ(scroller.scroll_slots[10].character, 'A');
  EXPECT_TRUE(std::all_of(canvas.begin(), canvas.end(), [](uint32_t p) { return p == 0; }))
      << "at offset 24 the entering letter shows no column";
  // Frame 26: its first column enters at column 247, at row trunc(wave_table[26]).
  scroller.draw_scroller(canvas.data(), tables.wave_table);
  // The phase moves on by one a frame and is now 26; the letter's own step is 0, as no code came
  // before it.
  const int top = static_cast<int>(tables.wave_table[26]);
  EXPECT_EQ(drawn_columns(top), std::vector<int>{247});
  const Drawn d = decode(pixel(247, top));
  EXPECT_EQ(d.character, 'A');
  EXPECT_EQ(d.row, 0);
  EXPECT_EQ(d.column, 0);
}

// Slot k starts at column 24k - 16 + offset. At offset 5 slot 0 starts at -11, so its glyph
// columns 19 to 23 land on 8 to 12, and slot 10 starts at 229 with room for 19 columns.
TEST_F(SineScrollerTest, LineIsClippedToColumns8To247) {
  fill_slots("ABCDEFGHIJK");
  struct Case {
    int offset;
    int first_column, last_column;  // drawn on the line's top row
    char first_char;
    int first_glyph_column;
    char last_char;
    int last_glyph_column;
  };
  constexpr Case cases[] = {
      {24, 8, 247, 'A', 0, 'J', 23},  // slot 0 whole at 8..31, slot 10 not shown
      {0, 8, 247, 'B', 0, 'K', 23},   // slot 0 not shown, slot 10 whole at 224..247
      {5, 8, 247, 'A', 19, 'K', 18},  // slot 0's last 5 columns, slot 10's first 19
      {23, 8, 247, 'A', 1, 'K', 0},
  };
  for (const Case& c : cases) {
    draw_at_offset(c.offset, flat_wave);
    const std::vector<int> columns = drawn_columns(10);
    // All 240 columns from 8 to 247 are drawn, so there is no gap between neighbouring letters.
    ASSERT_EQ(columns.size(), 240u) << c.offset;
    EXPECT_EQ(columns.front(), c.first_column);
    EXPECT_EQ(columns.back(), c.last_column);
    const Drawn first = decode(pixel(8, 10));
    const Drawn last = decode(pixel(247, 10));
    EXPECT_EQ(first.character, c.first_char) << c.offset;
    EXPECT_EQ(first.column, c.first_glyph_column) << c.offset;
    EXPECT_EQ(last.character, c.last_char) << c.offset;
    EXPECT_EQ(last.column, c.last_glyph_column) << c.offset;
  }
  draw_at_offset(24, flat_wave);
  EXPECT_EQ(decode(pixel(31, 10)).character, 'A');
  EXPECT_EQ(decode(pixel(32, 10)).character, 'B');
  draw_at_offset(0, flat_wave);
  EXPECT_EQ(decode(pixel(224, 33)).character, 'K');
  EXPECT_EQ(decode(pixel(224, 33)).row, 23);
  EXPECT_EQ(decode(pixel(223, 10)).character, 'J');
}

// Offset 0 before a shift and 24 after it are the same place: slot k at 24k - 16 becomes slot k -
// 1 at 24(k - 1) - 16 + 24.
TEST_F(SineScrollerTest, LettersRestForOneFrameAcrossAShift) {
  scroller.text = "  ABCDEFGHIJKLMNOP";
  // After n frames the offset is 24 - n % 25, so 198 frames leave 1; the next draws at 0 and the
  // one after shifts.
  for (int frame = 0; frame < 25 * 8 - 2; ++frame) {
    scroller.draw_scroller(canvas.data(), flat_wave);
  }
  ASSERT_EQ(scroller.scroll_offset, 1);
  std::vector<uint32_t> before(canvas_pixels, untouched);
  scroller.draw_scroller(before.data(), flat_wave);
  ASSERT_EQ(scroller.scroll_offset, 0);
  std::fill(canvas.begin(), canvas.end(), untouched);
  scroller.draw_scroller(canvas.data(), flat_wave);
  ASSERT_EQ(scroller.scroll_offset, 24);
  EXPECT_EQ(canvas, before);
}

// A code's step is 1 minus its digit, so %9 gives -8, and it holds until the next code. Codes take
// no frames of their own: each letter still comes 25 frames after the last.
TEST_F(SineScrollerTest, EscapeCodesSetTheStepOfEveryFollowingLetter) {
  // Each letter's top row is its wave index.
  SineTable index_wave;
  // The remainder keeps tops at 168 or less, so a letter's 24 rows stay within the canvas's 192.
  for (int i = 0; i < 256; ++i) index_wave[i] = static_cast<float>(i % 169);
  scroller.text = " %1ABC%9DEF%2G%3H%5I%8J";
  struct Taken {
    char character;
    int8_t step;
  };
  constexpr Taken taken[] = {{'A', 0},  {'B', 0},  {'C', 0},  {'D', -8}, {'E', -8},
                             {'F', -8}, {'G', -1}, {'H', -2}, {'I', -4}, {'J', -7}};
  for (const Taken& t : taken) {
    for (int frame = 0; frame < 25; ++frame) scroller.draw_scroller(canvas.data(), index_wave);
    EXPECT_EQ(scroller.scroll_slots[10].character, t.character);
    EXPECT_EQ(scroller.scroll_slots[10].phase_step, t.step) << t.character;
  }
  // The line now holds A to J in slots 1 to 10; slot 0 is the space.
  draw_at_offset(24, index_wave);
  const int d0 = scroller.scroll_wave_phase;
  // Running sums of the steps, each letter's own included: D -8, E -16, F -24, then G only one
  // further at -25.
  constexpr int expected_offsets[] = {0, 0, 0, -8, -16, -24, -25, -27, -31, -38};
  for (int k = 1; k <= 10; ++k) {
    const int left = 24 * k - 16 + 24;
    // J in slot 10 starts at column 248 and is not on the canvas yet.
    if (left > 247) continue;
    const int top = ((d0 + expected_offsets[k - 1]) & 0xFF) % 169;
    EXPECT_EQ(decode(pixel(left, top)).character, taken[k - 1].character) << k;
    EXPECT_EQ(decode(pixel(left, top)).row, 0) << k;
  }
}

// Across the shift E goes from slot 4 to slot 3 and has one step of -8 fewer in its sum. The phase
// has to take that step over, or the letter would jump by eight entries.
TEST_F(SineScrollerTest, ShiftKeepsEachLettersWaveIndex) {
  SineTable index_wave;
  for (int i = 0; i < 256; ++i) index_wave[i] = static_cast<float>(i % 169);
  scroller.text = " %9ABCDEFGHIJKLMN";
  for (int frame = 0; frame < 25 * 12 - 2; ++frame) {
    scroller.draw_scroller(canvas.data(), index_wave);
  }
  // The next frame draws at offset 0, the one after shifts. Letter 'E' keeps its column and moves
  // on by one wave entry, like every frame.
  std::fill(canvas.begin(), canvas.end(), untouched);
  scroller.draw_scroller(canvas.data(), index_wave);
  ASSERT_EQ(scroller.scroll_offset, 0);
  // Subtracting the glyph row gives the letter's top from whichever of its pixels is found first.
  const auto top_of = [&](char c) {
    for (int y = 0; y < canvas_height; ++y) {
      for (int x = 8; x < 248; ++x) {
        const uint32_t p = pixel(x, y);
        if (is_drawn(p) && decode(p).character == c) return y - decode(p).row;
      }
    }
    return -1;
  };
  const int before = top_of('E');
  std::fill(canvas.begin(), canvas.end(), untouched);
  scroller.draw_scroller(canvas.data(), index_wave);
  ASSERT_EQ(scroller.scroll_offset, 24);
  EXPECT_EQ(top_of('E'), (before + 1) % 169);
}

TEST_F(SineScrollerTest, TextWrapsToItsFirstCharacter) {
  scroller.text = "QRS";
  // The position moves on before each read, so the first pass begins at R and Q comes only after
  // the wrap.
  const char expected[] = {'R', 'S', 'Q', 'R', 'S', 'Q'};
  for (char c : expected) {
    for (int frame = 0; frame < 25; ++frame) scroller.draw_scroller(canvas.data(), flat_wave);
    EXPECT_EQ(scroller.scroll_slots[10].character, c);
  }
}

TEST_F(SineScrollerTest, OnlySetPixelsAreDrawnAndTheLowestLetterEndsOnRow191) {
  SineTable lowest;
  lowest.fill(168.0f);
  fill_slots("AB CDEFGHIJ");
  // A glyph row has 24 pixels, an even count, so this clears the same even columns in every row.
  for (int p = 0; p < 576; p += 2) scroller.big_font[('A' - 32) * 576 + p] = 0;
  // A background other than 0 shows whether a clear pixel is skipped or written as 0.
  std::fill(canvas.begin(), canvas.end(), 0x00C0FFEE);
  scroller.scroll_offset = 25;
  scroller.draw_scroller(canvas.data(), lowest);
  EXPECT_EQ(pixel(8, 168), 0x00C0FFEEu) << "clear pixel of A";
  EXPECT_EQ(decode(pixel(9, 168)).character, 'A');
  EXPECT_EQ(decode(pixel(9, 191)).row, 23);
  EXPECT_EQ(pixel(56, 180), 0x00C0FFEEu) << "the space draws nothing";
  EXPECT_EQ(pixel(9, 167), 0x00C0FFEEu);
}

TEST_F(SineScrollerTest, EmbeddedTextTakesItsFirstSpaceOnlyAfterAWholePass) {
  SineScroller real;
  ASSERT_EQ(real.text, scroll_text);
  // Each of the 1038 shown characters takes 25 frames. One frame before the end 1037 have been
  // taken, from position 1 to the last, and the next shift wraps to position 0.
  for (int frame = 0; frame < 25 * 1038 - 1; ++frame) {
    real.draw_scroller(canvas.data(), tables.wave_table);
  }
  EXPECT_EQ(real.scroll_text_pos, static_cast<int32_t>(std::strlen(scroll_text)) - 1);
  real.draw_scroller(canvas.data(), tables.wave_table);
  EXPECT_EQ(real.scroll_text_pos, 0);
  EXPECT_EQ(real.scroll_slots[10].character, ' ');
}

}  // namespace
}  // namespace volmira

namespace volmira {
namespace {

TEST(BigFont, EmbeddedGlyphsAreWhiteOnClearWithAnEmptySpace) {
  SineScroller scroller;
  scroller.load_big_font();
  const AssetView asset = find_asset(135);
  // 64 glyphs of 576 pixels at one bit each are 36864 bits, or 4608 bytes.
  ASSERT_EQ(asset.size, 4608u);
  for (int p = 0; p < 36864; ++p) {
    // The top bit comes first: pixel 10 is bit 5 of byte 1.
    const bool bit = (asset.data[p / 8] >> (7 - p % 8)) & 1;
    ASSERT_EQ(scroller.big_font[p], bit ? 0xFFFFFFFFu : 0u) << p;
  }
  EXPECT_TRUE(std::all_of(scroller.big_font.begin(), scroller.big_font.begin() + 576,
                          [](uint32_t p) { return p == 0; }));
  // Every character the text can show has a visible glyph.
  for (char c : std::string_view("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!(),-./:")) {
    const auto glyph = scroller.big_font.begin() + (c - 32) * 576;
    EXPECT_TRUE(std::any_of(glyph, glyph + 576, [](uint32_t p) { return p != 0; })) << c;
  }
}

}  // namespace
}  // namespace volmira
