#include "show/visual_show.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "app/application.h"
#include "assets/asset_lookup.h"
#include "platform/headless/headless_platform.h"
#include "tests/show/fake_show_host.h"
#include "tests/support/fake_sound_device.h"

namespace volmira {
namespace {

constexpr int skin_width = FakeShowHost::skin_width;
constexpr int skin_height = FakeShowHost::skin_height;
constexpr uint32_t marker = FakeShowHost::marker;
constexpr uint32_t pattern = 0x00123456;

struct ShowFixture : ::testing::Test {
  FakeShowHost host;
  FakeSoundDevice device;
  std::unique_ptr<VisualShow> show = std::make_unique<VisualShow>(host, device);
  int frames = 0;

  void run_to(int frame) {
    while (frames < frame) {
      show->tick();
      ++frames;
    }
  }
  void fill_canvas() { show->canvas.assign(show->canvas.size(), pattern); }

  // The 8 edge columns of quadrant k (0 to 7 on the left, 248 to 255 on the
  // right) are left to the effect alone: the scroller runs in columns 8 to 247
  // and the meters below row 175.
  bool edge_blank(int k) const {
    const int x0 = (k == 1 || k == 2) ? 248 : 0;
    const int y0 = k < 2 ? 0 : 96;
    const int y1 = k == 2 ? 176 : y0 + 96;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x0 + 8; ++x)
        if (show->canvas[y * 256 + x] != 0) return false;
    return true;
  }
  int blanked_in_frame() const {
    int n = 0;
    while (n < 4 && edge_blank(n)) ++n;
    for (int k = n; k < 4; ++k)
      if (edge_blank(k)) return -1;  // not a prefix of the quadrant order
    return n;
  }
};

TEST_F(ShowFixture, SetUpLoadsTheFirstEntryAndStartsTheSlide) {
  EXPECT_EQ(show->transport->playlist_index, 0);
  EXPECT_FALSE(show->player->stopped);
  EXPECT_EQ(show->player->tune_data, find_asset(114).data);
  EXPECT_TRUE(show->slider.slide_moving);
  EXPECT_EQ(show->effect_index, 0);
  EXPECT_EQ(show->effect_timer, 1978);
  EXPECT_FALSE(show->started);
}

TEST_F(ShowFixture, ATickThatIsNotDueChangesNothing) {
  host.due = false;
  show->canvas.assign(show->canvas.size(), pattern);
  host.flags.next_pressed = host.flags.press_pending = true;
  for (int i = 0; i < 10; ++i) show->tick();
  EXPECT_EQ(host.due_calls, 10);
  EXPECT_EQ(show->effect_timer, 1978);
  EXPECT_EQ(show->slider.slide_pos, 0);
  EXPECT_EQ(show->transport->playlist_index, 0);
  EXPECT_TRUE(host.flags.press_pending);
  for (uint32_t p : host.framebuffer.pixels) ASSERT_EQ(p, marker) << "nothing composed";

  host.due = true;
  show->tick();
  EXPECT_EQ(show->effect_timer, 1977);
  EXPECT_EQ(show->slider.slide_pos, 1);
  EXPECT_EQ(show->transport->playlist_index, 1) << "the transport runs in a show frame";
}

TEST_F(ShowFixture, SequencerFollowsTheTransitionTimeline) {
  struct Step {
    int frame;
    int blanked;  // quadrants black at the end of the frame
    int effect_after;
    int phase_after;
  };
  const Step steps[] = {
      {1977, 0, 0, 0}, {1978, 0, 0, 1}, {2002, 0, 0, 1}, {2003, 1, 0, 1},
      {2027, 1, 0, 1}, {2028, 2, 0, 1}, {2052, 2, 0, 1}, {2053, 3, 0, 1},
      {2076, 3, 0, 1}, {2077, 4, 1, 2},  // closes with 3, then the opening blanks all 4
      {2078, 4, 1, 2}, {2101, 4, 1, 2}, {2102, 3, 1, 2}, {2126, 3, 1, 2},
      {2127, 2, 1, 2}, {2151, 2, 1, 2}, {2152, 1, 1, 2}, {2176, 1, 1, 0},
      {2177, 0, 1, 0}, {4153, 0, 1, 0}, {4154, 0, 1, 1},
  };
  for (const Step& s : steps) {
    run_to(s.frame - 1);
    fill_canvas();
    run_to(s.frame);
    SCOPED_TRACE(s.frame);
    EXPECT_EQ(blanked_in_frame(), s.blanked);
    EXPECT_EQ(show->effect_index, s.effect_after);
    EXPECT_EQ(show->transition_phase, s.phase_after);
  }
  EXPECT_EQ(show->effect_timer, 1978);
}

TEST_F(ShowFixture, TheLastQuadrantToCloseCountsDownBeforeTheEffectChanges) {
  run_to(2076);
  EXPECT_EQ(show->blanked_quadrants, 3);
  EXPECT_EQ(show->quadrant_countdown, 1);
  run_to(2077);
  EXPECT_EQ(show->blanked_quadrants, 4);
  EXPECT_EQ(show->quadrant_countdown, 24) << "the opening counted its first frame too";
  run_to(2176);
  EXPECT_EQ(show->blanked_quadrants, 0);
  EXPECT_EQ(show->effect_timer, 1978) << "the timer stands still through a transition";
  run_to(2177);
  EXPECT_EQ(show->effect_timer, 1977);
}

TEST_F(ShowFixture, AfterTheRotozoomerComeTheRasterBars) {
  show->effect_index = 4;
  show->effect_timer = 1;
  run_to(100);
  EXPECT_EQ(show->effect_index, 0);
}

TEST_F(ShowFixture, BlankQuadrantsClearsTheFirstCountQuadrantsInOrder) {
  const int x0[4] = {0, 128, 128, 0};
  const int y0[4] = {0, 0, 96, 96};
  for (uint8_t count = 0; count <= 4; ++count) {
    fill_canvas();
    show->blank_quadrants(count);
    for (int k = 0; k < 4; ++k) {
      const uint32_t expected = k < count ? 0 : pattern;
      for (int y = y0[k]; y < y0[k] + 96; ++y)
        for (int x = x0[k]; x < x0[k] + 128; ++x)
          ASSERT_EQ(show->canvas[y * 256 + x], expected) << int(count) << " " << x << "," << y;
    }
  }
}

TEST_F(ShowFixture, ComposeCopiesTheCanvasToColumn5Row39AndNothingElse) {
  for (int i = 0; i < 256 * 192; ++i) show->canvas[i] = 0x01000000u + i;
  show->compose();
  for (int y = 0; y < skin_height; ++y) {
    for (int x = 0; x < skin_width; ++x) {
      const bool inside = x >= 5 && x <= 260 && y >= 39 && y <= 230;
      const uint32_t expected = inside ? 0x01000000u + (y - 39) * 256 + (x - 5) : marker;
      ASSERT_EQ(host.framebuffer.pixels[y * skin_width + x], expected) << x << "," << y;
    }
  }
  EXPECT_EQ(host.framebuffer.pixels[230 * skin_width + 260], 0x01000000u + 191 * 256 + 255);
}

TEST_F(ShowFixture, ClearCanvasBlacksOutEveryPixel) {
  fill_canvas();
  show->clear_canvas();
  for (uint32_t p : show->canvas) ASSERT_EQ(p, 0u);
}

TEST_F(ShowFixture, AShowFrameDrawsTheMetersAndTheSliderIntoTheSkin) {
  for (int r : {8, 9, 10}) show->player->registers[r] = 15;
  run_to(2);
  const auto skin_at = [&](int x, int y) { return host.framebuffer.pixels[y * skin_width + x]; };
  for (int y = 177; y <= 191; ++y) {
    EXPECT_EQ(skin_at(232 + 5, y + 39), 0u);
    EXPECT_EQ(skin_at(233 + 5, y + 39), 0xFFFFFFu);
  }
  EXPECT_EQ(skin_at(233 + 5, 176 + 39), 0u);
  // Frame 2 of the slide shows the band at offset 1: the window's last column is
  // the title's first.
  for (int row = 0; row < 7; ++row)
    EXPECT_EQ(skin_at(270, 23 + row), show->slider.title_line[row * 256]) << row;
}

TEST_F(ShowFixture, SetUpPreparesEveryEffectAndTheScroller) {
  const auto any_set = [](const std::vector<uint32_t>& v) {
    return std::any_of(v.begin(), v.end(), [](uint32_t p) { return p != 0; });
  };
  EXPECT_EQ(show->raster_bars.bar_template[0], 0xFF08E958u);
  EXPECT_EQ(show->checkerboard_ball.stripes_a[0], 0x000000FFu);
  EXPECT_EQ(show->checkerboard_ball.stripes_b[0], 0u);
  EXPECT_TRUE(any_set(show->checkerboard_ball.ball_frames));
  EXPECT_TRUE(any_set(show->scroller.big_font));
  EXPECT_EQ(show->xor_rings.rings_a, show->xor_rings.rings_b);
  EXPECT_TRUE(any_set(show->xor_rings.rings_a));
  EXPECT_EQ(show->dot_sphere.sphere_y[0], 32.0);
  EXPECT_EQ(show->rotozoomer.texture.pixels.size(), 128u * 128u);
  for (const GlyphSlot& slot : show->scroller.scroll_slots) {
    EXPECT_EQ(slot.character, ' ');
    EXPECT_EQ(slot.glyph, show->scroller.big_font.data());
  }
}

TEST_F(ShowFixture, EachFrameRunsTheCurrentEffectAndTheScroller) {
  run_to(1);
  EXPECT_EQ(show->raster_bars.bar_phase, 38);
  EXPECT_EQ(show->canvas[155 * 256], 0xFD9890D9u) << "bar 31's row 8 in the first frame";
  EXPECT_EQ(show->scroller.scroll_offset, 23);
  run_to(25);
  EXPECT_EQ(show->scroller.scroll_text_pos, 1);

  show->effect_index = 1;
  run_to(26);
  EXPECT_EQ(show->checkerboard_ball.check_size_phase, 2);
  EXPECT_EQ(show->checkerboard_ball.ball_x, 93);
  show->effect_index = 2;
  run_to(27);
  EXPECT_EQ(show->xor_rings.rings_b_row_acc, 128.5f);
  show->effect_index = 3;
  fill_canvas();
  run_to(28);
  EXPECT_EQ(show->dot_sphere.sphere_zoom_acc, 384.5f);
  EXPECT_EQ(std::count(show->canvas.begin(), show->canvas.end(), pattern), 0)
      << "the dots draw on a cleared canvas";
  EXPECT_EQ(std::count(show->canvas.begin(), show->canvas.end(), 0x0000FF40u), 222);
  show->effect_index = 4;
  run_to(29);
  EXPECT_EQ(show->rotozoomer.roto_scroll, 1);
  EXPECT_EQ(show->canvas[0], show->rotozoomer.texture.pixels[0]);
  EXPECT_EQ(show->raster_bars.bar_phase, 38 + 24) << "only the running effect moves on";
}

// The show inside the real Application on the headless platform: clicks travel
// from the mouse through the button feedback to the transport.
struct ShowInApplication : ::testing::Test {
  FakeSoundDevice device;
  HeadlessPlatform platform{device};
  Application app{platform};
  std::unique_ptr<VisualShow> show;

  ShowInApplication() {
    app.create_window("Volmira by KVR", skin_width, skin_height);
    show = std::make_unique<VisualShow>(app, device);
    app.add_part(*show);
  }
  // A press and release at a client position before idle tick `tick`.
  void click_at(int32_t x, int32_t y, uint32_t tick) {
    platform.queue({MessageKind::left_button_down, 0, pack_position(x, y)}, tick);
    platform.queue({MessageKind::left_button_up, 0, pack_position(x, y)}, tick);
  }
  void run_until(uint32_t tick) {
    platform.queue({MessageKind::close}, tick);
    app.run_message_loop();
  }
  bool info_window_black() const {
    for (int y = 23; y <= 29; ++y)
      for (int x = 15; x <= 270; ++x)
        if (platform.framebuffer[y * skin_width + x] != 0) return false;
    return true;
  }
};

TEST_F(ShowInApplication, AClickActsOnceThoughItsButtonLooksPressedFor30Paints) {
  click_at(274, 224, 10);  // next
  click_at(274, 224, 20);  // ignored: the button still looks pressed
  click_at(274, 224, 60);  // next again
  run_until(120);
  EXPECT_EQ(show->transport->playlist_index, 2);
  EXPECT_FALSE(app.controls().press_pending);
}

TEST_F(ShowInApplication, StopBlanksTheInformationLine) {
  click_at(274, 207, 300);
  run_until(340);
  EXPECT_TRUE(show->player->stopped);
  EXPECT_TRUE(info_window_black());
}

TEST_F(ShowInApplication, PreviousAfterAStopPlaysTheLastEntryWithItsTitleSlidingIn) {
  click_at(274, 207, 300);  // stop
  click_at(274, 171, 360);  // previous
  run_until(420);
  EXPECT_EQ(show->transport->playlist_index, 25);
  EXPECT_FALSE(show->player->stopped);
  EXPECT_FALSE(info_window_black());
}

}  // namespace
}  // namespace volmira
