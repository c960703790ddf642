#include "show/info_slider.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "assets/asset_lookup.h"
#include "tests/show/info_slider_model.h"

namespace volmira {
namespace {

constexpr int skin_width = 286;
constexpr int skin_height = 236;
constexpr uint32_t untouched = 0x00ABCDEF;

// A made-up font in which every glyph pixel tells which glyph, row and column it
// is, so any misplaced pixel shows.
uint32_t font_pixel(int glyph, int row, int column) {
  return 0x01000000u | glyph << 16 | row << 8 | (column + 1);
}

std::vector<uint32_t> coded_font() {
  std::vector<uint32_t> font(InfoSlider::glyph_count * 64);
  for (int g = 0; g < InfoSlider::glyph_count; ++g)
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 8; ++c) font[g * 64 + r * 8 + c] = font_pixel(g, r, c);
  return font;
}

// What a line drawn from `text` holds at (row, column): the cell's glyph row, or
// black past the text, past 32 characters and for codes without a glyph.
uint32_t expected_line_pixel(const std::string& text, int row, int column) {
  const size_t k = column / 8;
  if (k >= text.size()) return 0;
  const int code = static_cast<unsigned char>(text[k]);
  if (code < 32 || code > 127) return 0;
  return font_pixel(code - 32, row, column % 8);
}

struct SliderFixture : ::testing::Test {
  const std::string title = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";  // 32 characters
  const std::string credit = "abcdefghijklmnopqrstuvwxyz!#$%&*";
  SineTables tables = SineTables::build();
  InfoSlider slider;
  PixelImage skin;

  SliderFixture() {
    slider.small_font = coded_font();
    skin.width = skin_width;
    skin.height = skin_height;
    skin.stride = 4 * skin_width;
    skin.pixels.assign(skin_width * skin_height, untouched);
  }

  uint32_t window_pixel(int row, int x) const {
    return skin.pixels[(InfoSlider::window_y + row) * skin_width + InfoSlider::window_x + x];
  }

  // The window showing band offset `offset`, with the credit line in the band's
  // left half or not yet.
  ::testing::AssertionResult window_shows(int offset, bool credit_in_band) const {
    for (int row = 0; row < 7; ++row) {
      for (int x = 0; x < 256; ++x) {
        const int column = offset + x;
        const uint32_t expected = column >= 256    ? expected_line_pixel(title, row, column - 256)
                                  : credit_in_band ? expected_line_pixel(credit, row, column)
                                                   : 0;
        if (window_pixel(row, x) != expected)
          return ::testing::AssertionFailure()
                 << "offset " << offset << " row " << row << " x " << x << ": got 0x" << std::hex
                 << window_pixel(row, x) << ", expected 0x" << expected;
      }
    }
    return ::testing::AssertionSuccess();
  }

  bool window_black() const {
    for (int row = 0; row < 7; ++row)
      for (int x = 0; x < 256; ++x)
        if (window_pixel(row, x) != 0) return false;
    return true;
  }

  void step() { slider.info_slider_step(tables.ease_table, skin); }
  int ease(int i) const { return static_cast<int>(tables.ease_table[i]); }

  // The offset shown in show frame f of the first cycle after a reset (f = 1..1109).
  int first_cycle_offset(int f) const {
    if (f <= 255) return ease(f - 1);
    if (f <= 554) return 255;
    if (f <= 809) return 256 - ease(f - 555);
    return 0;
  }
  // From frame 1110 on the cycle of 1109 frames repeats.
  int offset_in_frame(int f) const {
    return first_cycle_offset(f < 1110 ? f : (f - 1110) % 1109 + 1);
  }
};

TEST_F(SliderFixture, LinesHoldTheGlyphRowsOfUpTo32Characters) {
  const std::string long_title = title + "XYZ";
  const std::string odd_credit = std::string("a\x7f") + "\x1f" + "\x80" + "b";
  slider.slider_band.assign(slider.slider_band.size(), 0x5555);
  slider.render_info_lines(long_title.c_str(), odd_credit.c_str());
  for (int row = 0; row < 7; ++row) {
    for (int column = 0; column < 256; ++column) {
      ASSERT_EQ(slider.title_line[row * 256 + column], expected_line_pixel(title, row, column))
          << row << "," << column;
      ASSERT_EQ(slider.credit_line[row * 256 + column],
                expected_line_pixel(odd_credit, row, column))
          << row << "," << column;
      ASSERT_EQ(slider.slider_band[row * 512 + 256 + column],
                expected_line_pixel(title, row, column));
      ASSERT_EQ(slider.slider_band[row * 512 + column], 0x5555u) << "left half is left alone";
    }
  }
  // Code 127 has a glyph; 31 and 128 have none.
  EXPECT_EQ(slider.credit_line[8], font_pixel(95, 0, 0));
  EXPECT_EQ(slider.credit_line[16], 0u);
  EXPECT_EQ(slider.credit_line[24], 0u);
}

TEST_F(SliderFixture, WindowFollowsTheSlideTimeline) {
  slider.reset_info_slider(title.c_str(), credit.c_str());
  for (int f = 1; f <= 1110 + 2 * 1109; ++f) {
    step();
    // The credit line enters the band after frame 554 has been shown.
    const bool credit_in_band = f > 554;
    ASSERT_TRUE(window_shows(offset_in_frame(f), credit_in_band)) << "frame " << f;
  }
}

TEST_F(SliderFixture, TimelineEdges) {
  slider.reset_info_slider(title.c_str(), credit.c_str());
  struct Edge {
    int frame;
    int offset;
    bool credit_in_band;
  };
  const Edge edges[] = {
      {1, 0, false},  // the band's black left half
      {2, 1, false},     {242, 254, false}, {243, 255, false},
      {554, 255, false}, {555, 256, true},  // the title exactly in place, alone
      {556, 255, true},                     // the credit line's last column comes into view
      {809, 1, true},    {810, 0, true},    {1109, 0, true},
      {1110, 0, true},   {1111, 1, true},
  };
  int frame = 0;
  for (const Edge& e : edges) {
    while (frame < e.frame) {
      step();
      ++frame;
    }
    EXPECT_TRUE(window_shows(e.offset, e.credit_in_band)) << "frame " << e.frame;
  }
}

TEST_F(SliderFixture, AThirtyTwoCharacterTitleLosesOnlyItsLastColumnWhileStanding) {
  slider.reset_info_slider(title.c_str(), credit.c_str());
  for (int f = 1; f <= 300; ++f) step();
  for (int row = 0; row < 7; ++row) {
    EXPECT_EQ(window_pixel(row, 0), 0u);
    EXPECT_EQ(window_pixel(row, 255), expected_line_pixel(title, row, 254));
  }
  EXPECT_EQ(window_pixel(0, 255), font_pixel('5' - 32, 0, 6));
}

TEST_F(SliderFixture, StopBlanksAtOnceAndPlayStartsTheSlideAgain) {
  slider.reset_info_slider(title.c_str(), credit.c_str());
  for (int f = 1; f <= 700; ++f) step();
  slider.stop_info_slider(title.c_str(), credit.c_str());
  for (int f = 1; f <= 2000; ++f) {
    step();
    ASSERT_TRUE(window_black()) << "frame " << f << " after the stop";
  }
  EXPECT_EQ(slider.slide_pos, 0);
  EXPECT_EQ(slider.slide_hold, InfoSlider::parked);

  slider.reset_info_slider(title.c_str(), credit.c_str());
  step();
  EXPECT_TRUE(window_shows(0, false));
  step();
  EXPECT_TRUE(window_shows(1, false));
}

TEST_F(SliderFixture, ATuneChangeDuringTheCreditStandClearsTheCreditLine) {
  slider.reset_info_slider(title.c_str(), credit.c_str());
  for (int f = 1; f <= 900; ++f) step();
  ASSERT_TRUE(window_shows(0, true));
  slider.reset_info_slider(title.c_str(), "NEW CREDIT");
  for (int f = 1; f <= 554; ++f) {
    step();
    ASSERT_TRUE(window_shows(first_cycle_offset(f), false)) << "frame " << f;
  }
}

TEST_F(SliderFixture, OnlyTheWindowOfTheSkinIsWritten) {
  slider.reset_info_slider(title.c_str(), credit.c_str());
  for (int f = 1; f <= 1200; ++f) step();
  for (int y = 0; y < skin_height; ++y) {
    for (int x = 0; x < skin_width; ++x) {
      const bool in_window = y >= 23 && y <= 29 && x >= 15 && x <= 270;
      if (in_window) continue;
      ASSERT_EQ(skin.pixels[y * skin_width + x], untouched) << x << "," << y;
    }
  }
}

// Production against the literal model over many cycles, with tune changes and
// stops (and a stop while stopped, and a change while stopped) at random frames.
TEST(InfoSliderAgainstModel, SameWindowAndStateInEveryFrame) {
  const char* const texts[] = {
      "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345",
      "a title of more than thirty-two characters in all",
      "odd \x01\x1f\x7f\x80\xff codes",
      "",
      "Short",
  };
  const SineTables tables = SineTables::build();
  InfoSlider slider;
  slider.load_small_font();
  InfoSliderModel model;
  PixelImage skin;
  skin.width = skin_width;
  skin.height = skin_height;
  skin.stride = 4 * skin_width;
  skin.pixels.assign(skin_width * skin_height, untouched);
  std::vector<uint32_t> model_skin = skin.pixels;

  std::mt19937 random(20261222);
  std::uniform_int_distribution<int> text_pick(0, 4);
  // About one event per cycle, so that every state gets interrupted somewhere.
  std::uniform_int_distribution<int> event_pick(0, 1400);
  slider.reset_info_slider(texts[0], texts[1]);
  model.reset(texts[0], texts[1]);
  for (int f = 1; f <= 40000; ++f) {
    const int event = event_pick(random);
    const char* t = texts[text_pick(random)];
    const char* c = texts[text_pick(random)];
    if (event == 0) {
      slider.reset_info_slider(t, c);
      model.reset(t, c);
    } else if (event == 1) {
      slider.stop_info_slider(t, c);
      model.stop(t, c);
    }
    slider.info_slider_step(tables.ease_table, skin);
    model.step(model_skin.data());
    // The window's rows and one row either side, across the whole skin.
    for (int i = 22 * skin_width; i < 31 * skin_width; ++i)
      ASSERT_EQ(skin.pixels[i], model_skin[i]) << "frame " << f << " pixel " << i;
    ASSERT_EQ(slider.slide_pos, model.pos) << f;
    ASSERT_EQ(slider.slide_moving, model.moving) << f;
    ASSERT_EQ(slider.slide_reverse, model.reverse) << f;
    ASSERT_EQ(slider.slide_hold, model.hold) << f;
    ASSERT_EQ(slider.credit_pending, model.credit_pending) << f;
  }
}

TEST(SmallFont, ExpandsEachByteMostSignificantBitFirst) {
  const AssetView asset = find_asset(109);
  ASSERT_EQ(asset.size, 768u);
  InfoSlider slider;
  slider.load_small_font();
  ASSERT_EQ(slider.small_font.size(), 6144u);
  for (size_t i = 0; i < slider.small_font.size(); ++i) {
    const bool set = (asset.data[i / 8] >> (7 - i % 8)) & 1;
    ASSERT_EQ(slider.small_font[i], set ? 0xFFFFFFFFu : 0u) << i;
  }
}

}  // namespace
}  // namespace volmira
