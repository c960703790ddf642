#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <tuple>

#include "assets/catalogue.h"
#include "assets/image_loader.h"
#include "tests/app/app_fixture.h"
#include "tests/support/hit_cases.h"

namespace volmira {
namespace {

class SkinControlsTest : public ::testing::Test, public AppFixture {};

TEST_F(SkinControlsTest, ResetControlsLeavesStereoAndNothingPressed) {
  app.control_flags = {true, true, true, true, true, false, true, true, 7, {}};
  app.reset_controls();
  const ControlFlags& flags = app.control_flags;
  EXPECT_TRUE(flags.stereo_mode);
  EXPECT_FALSE(flags.play_pressed || flags.next_pressed || flags.prev_pressed ||
               flags.stop_pressed || flags.mode_pressed || flags.press_animating ||
               flags.press_pending);
  EXPECT_EQ(flags.press_countdown, 0);
}

TEST_F(SkinControlsTest, WhiteLineCoversColumnsTwoTo283OfRow234Only) {
  for (int32_t x = 0; x < window_width; ++x) {
    const bool on_line = x >= 2 && x <= 283;
    EXPECT_EQ(skin_at(x, 234), on_line ? 0x00FFFFFFu : skin_pixel(x, 234)) << "x " << x;
    EXPECT_EQ(skin_at(x, 233), skin_pixel(x, 233));
    EXPECT_EQ(skin_at(x, 235), skin_pixel(x, 235));
  }
}

TEST(SkinFromAssets, SkinIsThePackedSkinAssetWithTheWhiteLineAndStripsAreTheirAssets) {
  FakeSoundDevice sound;
  HeadlessPlatform platform(sound);
  Application app(platform);
  app.create_window("Volmira by KVR", 286, 236);
  PixelImage asset_skin = load_indexed_image(skin_asset);
  pack_pixels(asset_skin);
  const PixelImage& skin = app.skin_framebuffer;
  ASSERT_EQ(skin.width, 286);
  ASSERT_EQ(skin.height, 236);
  EXPECT_EQ(skin.stride, 4 * 286);
  for (int32_t x = 0; x < 286; ++x) {
    const uint32_t expected = (x >= 2 && x <= 283) ? 0x00FFFFFFu : asset_skin.pixels[234 * 286 + x];
    EXPECT_EQ(skin.pixels[234 * 286 + x], expected) << "x " << x;
  }
  std::vector<uint32_t> elsewhere = skin.pixels;
  std::copy_n(asset_skin.pixels.begin() + 234 * 286, 286, elsewhere.begin() + 234 * 286);
  EXPECT_EQ(elsewhere, asset_skin.pixels);
  const AssetView normal = find_asset(normal_strip_asset);
  const AssetView pressed = find_asset(pressed_strip_asset);
  EXPECT_EQ(app.normal_strip.bytes, std::vector<uint8_t>(normal.data, normal.data + normal.size));
  EXPECT_EQ(app.pressed_strip.bytes,
            std::vector<uint8_t>(pressed.data, pressed.data + pressed.size));
  EXPECT_EQ(app.normal_strip.width, 80);
  EXPECT_EQ(app.normal_strip.height, 16);
}

TEST_F(SkinControlsTest, BlitButtonPacksStripTripletsAtThePosition) {
  app.blit_button(app.pressed_strip, 2, 0, 0);
  EXPECT_TRUE(skin_shows(pressed_tag, 2, 0, 0));
  EXPECT_EQ(skin_at(16, 0), skin_pixel(16, 0));
  EXPECT_EQ(skin_at(0, 16), skin_pixel(0, 16));
  EXPECT_EQ(skin_at(15, 15), 0x00820F0Fu);
}

TEST_F(SkinControlsTest, PressesHitTheButtonsHotSpotsOrStartADrag) {
  for (const HitCase& c : hit_cases) {
    AppFixture fresh;
    fresh.press(c.x, c.y);
    const Application& a = fresh.app;
    const ControlFlags& f = a.control_flags;
    SCOPED_TRACE(testing::Message() << "press at " << c.x << ", " << c.y);
    EXPECT_EQ(f.prev_pressed, c.hit == Hit::prev);
    EXPECT_EQ(f.play_pressed, c.hit == Hit::play);
    EXPECT_EQ(f.stop_pressed, c.hit == Hit::stop);
    EXPECT_EQ(f.next_pressed, c.hit == Hit::next);
    EXPECT_EQ(f.mode_pressed, c.hit == Hit::mode);
    const bool drags =
        c.hit == Hit::drag || c.hit == Hit::close_and_drag || c.hit == Hit::minimize_and_drag;
    EXPECT_EQ(a.dragging, drags);
    EXPECT_EQ(fresh.platform.captured, drags);
    EXPECT_EQ(a.quit_requested, c.hit == Hit::close_and_drag ? 1 : 0);
    EXPECT_EQ(a.minimize_requested, c.hit == Hit::minimize_and_drag ? 1 : 0);
    EXPECT_FALSE(f.press_pending || f.press_animating);
  }
}

TEST_F(SkinControlsTest, CloseHotSpotQuitsAtTheNextMessage) {
  platform.queue({MessageKind::left_button_down, 0, pack_position(270, 40)});
  app.run_message_loop();
  EXPECT_TRUE(app.dragging);
  EXPECT_EQ(app.quit_requested, 1);
  // The press, one idle tick and its paint (which posts the quit), then the quit.
  EXPECT_EQ(platform.sleeps, 1u);
  EXPECT_EQ(platform.paints, 1u);
}

TEST_F(SkinControlsTest, MinimiseHotSpotMinimisesAtEveryMessageUntilActivated) {
  press(270, 60);
  EXPECT_FALSE(platform.minimized);
  paint();
  EXPECT_TRUE(platform.minimized);
  platform.show_window();
  send(MessageKind::erase_background);
  EXPECT_TRUE(platform.minimized);
  send(MessageKind::activate_app, 0);
  EXPECT_EQ(app.minimize_requested, 1);
  send(MessageKind::activate_app, 1);
  EXPECT_FALSE(platform.minimized);
  EXPECT_EQ(app.minimize_requested, 0);
  EXPECT_FALSE(app.dragging);
  paint();
  EXPECT_FALSE(platform.minimized);
}

TEST_F(SkinControlsTest, ActivationEndsADragWithoutReleasingTheCapture) {
  press(100, 100);
  send(MessageKind::activate_app, 1);
  EXPECT_FALSE(app.dragging);
  EXPECT_TRUE(platform.captured);
}

TEST_F(SkinControlsTest, PressedLookShowsFromTheNextPaintForThirtyPaints) {
  press(270, 190);
  EXPECT_TRUE(app.control_flags.play_pressed);
  paint();
  EXPECT_FALSE(screen_shows(pressed_tag, 1, 266, 181));
  EXPECT_EQ(app.control_flags.press_countdown, press_feedback_paints);
  EXPECT_TRUE(app.control_flags.press_pending && app.control_flags.press_animating);
  for (int shown = 1; shown <= 30; ++shown) {
    paint();
    EXPECT_TRUE(screen_shows(pressed_tag, 1, 266, 181)) << "paint " << shown;
    EXPECT_EQ(app.control_flags.play_pressed, shown < 30);
  }
  EXPECT_TRUE(skin_shows(normal_tag, 1, 266, 181));
  EXPECT_FALSE(app.control_flags.press_animating);
  EXPECT_TRUE(app.control_flags.press_pending);
  paint();
  EXPECT_TRUE(screen_shows(normal_tag, 1, 266, 181));
}

TEST_F(SkinControlsTest, PressesDuringTheFeedbackAreIgnoredButHotSpotsWork) {
  press(270, 170);
  paint();
  press(270, 205);
  press(100, 100);
  EXPECT_FALSE(app.control_flags.stop_pressed);
  EXPECT_FALSE(app.dragging);
  press(270, 60);
  EXPECT_EQ(app.minimize_requested, 1);
  press(270, 40);
  EXPECT_EQ(app.quit_requested, 1);
  EXPECT_FALSE(app.dragging);
}

TEST_F(SkinControlsTest, TwoButtonsBeforeOnePaintAreBothShownAndStaySet) {
  press(270, 170);
  press(270, 225);
  paint();
  EXPECT_TRUE(skin_shows(pressed_tag, 0, 266, 163));
  EXPECT_TRUE(skin_shows(pressed_tag, 3, 266, 217));
  for (int i = 0; i < 29; ++i) paint();
  EXPECT_TRUE(app.control_flags.prev_pressed && app.control_flags.next_pressed);
  paint();
  EXPECT_FALSE(app.control_flags.prev_pressed || app.control_flags.next_pressed);
  for (int j = 0; j < 4; ++j) EXPECT_TRUE(skin_shows(normal_tag, j, 266, 163 + 18 * j));
}

TEST_F(SkinControlsTest, SwitchKeepsTheImageOfItsModeAfterTheFeedback) {
  press(270, 150);
  paint();
  EXPECT_FALSE(app.control_flags.stereo_mode);
  EXPECT_TRUE(skin_shows(pressed_tag, 4, 266, 145));
  for (int i = 0; i < 30; ++i) paint();
  EXPECT_FALSE(app.control_flags.press_animating || app.control_flags.mode_pressed);
  EXPECT_TRUE(skin_shows(pressed_tag, 4, 266, 145));
  press(270, 150);
  paint();
  EXPECT_TRUE(app.control_flags.stereo_mode);
  EXPECT_TRUE(skin_shows(normal_tag, 4, 266, 145));
}

TEST_F(SkinControlsTest, EscapeQuitsAndOtherKeysGetDefaultHandling) {
  EXPECT_EQ(send(MessageKind::key_down, 'A'), MessageResult::default_handling);
  EXPECT_EQ(app.quit_requested, 0);
  EXPECT_FALSE(platform.quit_posted);
  EXPECT_EQ(send(MessageKind::key_down, key_escape), MessageResult::default_handling);
  EXPECT_EQ(app.quit_requested, 1);
  EXPECT_TRUE(platform.quit_posted);
}

TEST_F(SkinControlsTest, CloseRequestsQuitAndKeepsTheWindow) {
  EXPECT_EQ(send(MessageKind::close), MessageResult::handled);
  EXPECT_EQ(app.quit_requested, 1);
  EXPECT_TRUE(platform.quit_posted);
  platform.quit_posted = false;
  send(MessageKind::other);
  EXPECT_TRUE(platform.quit_posted);
}

TEST_F(SkinControlsTest, DragMovesTheWindowByTheCursorsScreenPosition) {
  platform.origin = {100, 50};
  press(10, 20);
  EXPECT_EQ(app.drag_offset.x, 10);
  EXPECT_EQ(app.drag_offset.y, 20);
  platform.set_cursor({300, 400});
  EXPECT_EQ(send(MessageKind::mouse_move, 0, pack_position(1, 1)), MessageResult::default_handling);
  EXPECT_EQ(platform.origin.x, 290);
  EXPECT_EQ(platform.origin.y, 380);
  press(50, 50);
  EXPECT_EQ(app.drag_offset.x, 10);
  send(MessageKind::left_button_up);
  EXPECT_FALSE(app.dragging);
  EXPECT_FALSE(platform.captured);
  platform.set_cursor({0, 0});
  send(MessageKind::mouse_move);
  EXPECT_EQ(platform.origin.x, 290);
  EXPECT_EQ(platform.moves, 1u);
}

TEST_F(SkinControlsTest, MoveWithoutADragLeavesTheWindow) {
  platform.origin = {5, 6};
  platform.set_cursor({200, 200});
  send(MessageKind::mouse_move, 0, pack_position(3, 4));
  send(MessageKind::left_button_up);
  EXPECT_EQ(platform.moves, 0u);
  EXPECT_EQ(platform.origin.x, 5);
  EXPECT_EQ(platform.origin.y, 6);
}

TEST_F(SkinControlsTest, PaintShowsTheWholeSkin) {
  paint();
  EXPECT_EQ(platform.framebuffer, app.skin_framebuffer.pixels);
  EXPECT_EQ(send(MessageKind::erase_background), MessageResult::handled);
  EXPECT_EQ(platform.paints, 1u);
}

// The mouse press, paint feedback and activation rules written out literally, run
// beside the Application over random sequences of presses (mostly near the
// buttons), releases, paints, transport acknowledgements and activations.
struct ControlsModel {
  ControlFlags flags;
  bool dragging = false;
  int32_t offset_x = 0;
  int32_t offset_y = 0;
  int32_t quit = 0;
  int32_t minimise = 0;
  std::vector<uint32_t> skin;
  const std::vector<uint8_t>* normal = nullptr;
  const std::vector<uint8_t>* pressed = nullptr;

  void blit(const std::vector<uint8_t>& strip, int j, int x, int y) {
    for (int dy = 0; dy < 16; ++dy)
      for (int dx = 0; dx < 16; ++dx) {
        const uint8_t* t = &strip[240 * dy + 48 * j + 3 * dx];
        skin[(y + dy) * 286 + x + dx] = uint32_t{t[0]} << 16 | uint32_t{t[1]} << 8 | t[2];
      }
  }
  void mouse_down(int32_t x, int32_t y) {
    if (268 <= x && x <= 281) {
      if (37 <= y && y <= 52) quit = 1;
      if (55 <= y && y <= 70) minimise = 1;
    }
    if (flags.press_animating) return;
    if (267 <= x && x <= 281) {
      bool* hit = 165 <= y && y <= 177   ? &flags.prev_pressed
                  : 183 <= y && y <= 195 ? &flags.play_pressed
                  : 201 <= y && y <= 213 ? &flags.stop_pressed
                  : 218 <= y && y <= 231 ? &flags.next_pressed
                  : 145 <= y && y <= 160 ? &flags.mode_pressed
                                         : nullptr;
      if (hit) {
        *hit = true;
        return;
      }
    }
    if (dragging) return;
    offset_x = x;  // the headless window's client and screen origins coincide
    offset_y = y;
    dragging = true;
  }
  void feedback() {
    if (flags.press_animating) {
      if (flags.press_countdown > 0) --flags.press_countdown;
      if (flags.press_countdown > 0) return;
      for (int j = 0; j < 4; ++j) blit(*normal, j, 266, 163 + 18 * j);
      flags.press_countdown = 0;
      flags.mode_pressed = flags.next_pressed = flags.stop_pressed = flags.play_pressed =
          flags.prev_pressed = flags.press_animating = false;
      return;
    }
    const auto begin = [this] {
      flags.press_countdown = 30;
      flags.press_pending = flags.press_animating = true;
    };
    if (flags.prev_pressed) blit(*pressed, 0, 266, 163), begin();
    if (flags.play_pressed) blit(*pressed, 1, 266, 181), begin();
    if (flags.stop_pressed) blit(*pressed, 2, 266, 199), begin();
    if (flags.next_pressed) blit(*pressed, 3, 266, 217), begin();
    if (flags.mode_pressed) {
      flags.stereo_mode = !flags.stereo_mode;
      blit(flags.stereo_mode ? *normal : *pressed, 4, 266, 145);
      begin();
    }
  }
};

TEST_F(SkinControlsTest, RandomPressesAndPaintsFollowTheModel) {
  ControlsModel model;
  model.skin = app.skin_framebuffer.pixels;
  model.normal = &normal_bytes;
  model.pressed = &pressed_bytes;
  std::mt19937 random(7);
  std::uniform_int_distribution<int> kind(0, 99);
  std::uniform_int_distribution<int32_t> near_x(262, 285);
  std::uniform_int_distribution<int32_t> any_x(0, 285);
  std::uniform_int_distribution<int32_t> any_y(0, 235);
  // Half the presses land on an edge of a hit area or just beside it.
  const int32_t edge_x[] = {265, 266, 267, 268, 281, 282};
  const int32_t edge_y[] = {36,  37,  52,  53,  54,  55,  70,  71,  144, 145, 160, 161, 164, 165,
                            177, 178, 182, 183, 195, 196, 200, 201, 213, 214, 217, 218, 231, 232};
  std::uniform_int_distribution<size_t> edge_x_pick(0, std::size(edge_x) - 1);
  std::uniform_int_distribution<size_t> edge_y_pick(0, std::size(edge_y) - 1);
  for (int event = 0; event < 20000; ++event) {
    const int k = kind(random);
    if (k < 8) {
      const bool edge = random() % 2 == 0;
      const int32_t x = edge ? edge_x[edge_x_pick(random)] : k < 6 ? near_x(random) : any_x(random);
      const int32_t y = edge ? edge_y[edge_y_pick(random)] : any_y(random);
      press(x, y);
      model.mouse_down(x, y);
    } else if (k < 12) {
      send(MessageKind::left_button_up);
      model.dragging = false;
    } else if (k < 14) {
      app.control_flags.press_pending = model.flags.press_pending = false;  // the transport acts
    } else if (k < 15) {
      send(MessageKind::activate_app, 1);
      model.minimise = 0;
      model.dragging = false;
    } else {
      paint();
      model.feedback();
    }
    const ControlFlags& f = app.control_flags;
    const ControlFlags& m = model.flags;
    ASSERT_EQ(
        std::tie(f.play_pressed, f.next_pressed, f.prev_pressed, f.stop_pressed, f.mode_pressed,
                 f.stereo_mode, f.press_animating, f.press_pending, f.press_countdown),
        std::tie(m.play_pressed, m.next_pressed, m.prev_pressed, m.stop_pressed, m.mode_pressed,
                 m.stereo_mode, m.press_animating, m.press_pending, m.press_countdown))
        << "event " << event;
    ASSERT_EQ(app.dragging, model.dragging) << event;
    if (model.dragging) {
      ASSERT_EQ(app.drag_offset.x, model.offset_x) << event;
      ASSERT_EQ(app.drag_offset.y, model.offset_y) << event;
    }
    ASSERT_EQ(app.quit_requested, model.quit) << event;
    ASSERT_EQ(app.minimize_requested, model.minimise) << event;
    if (event % 16 == 0) {
      ASSERT_EQ(app.skin_framebuffer.pixels, model.skin) << event;
    }
  }
  EXPECT_EQ(app.skin_framebuffer.pixels, model.skin);
}

}  // namespace
}  // namespace volmira
