#include "platform/scaled_platform.h"

#include <gtest/gtest.h>

#include "app/application.h"
#include "platform/headless/headless_platform.h"
#include "tests/support/fake_sound_device.h"
#include "tests/support/hit_cases.h"

namespace volmira {
namespace {

// The Application on the headless platform enlarged `scale` times.
struct ScaledApp {
  explicit ScaledApp(int32_t scale) : scale(scale) {
    app.create_window("Volmira by KVR", 286, 236);
  }

  // A left-button press at this window pixel, as the enlarged window reports it.
  void press_window_pixel(int32_t x, int32_t y) {
    headless.queue({MessageKind::left_button_down, 0, pack_position(x, y)});
    Message message;
    ASSERT_TRUE(scaled.peek_message(message));
    app.handle_message(message);
  }

  int32_t scale;
  FakeSoundDevice sound;
  HeadlessPlatform headless{sound};
  ScaledPlatform scaled{headless, scale};
  Application app{scaled};
};

// The one button pressed, or the drag begun with the hot spot hit.
Hit hit_of(const Application& app) {
  const ControlFlags& f = app.control_flags;
  if (f.prev_pressed) return Hit::prev;
  if (f.play_pressed) return Hit::play;
  if (f.stop_pressed) return Hit::stop;
  if (f.next_pressed) return Hit::next;
  if (f.mode_pressed) return Hit::mode;
  if (app.quit_requested) return Hit::close_and_drag;
  if (app.minimize_requested) return Hit::minimize_and_drag;
  return Hit::drag;
}

TEST(ScaledPlatform, EveryWindowPixelOfASkinPixelsBlockHitsWhatTheSkinPixelHits) {
  for (const int32_t scale : {1, 3}) {
    for (const HitCase& edge : hit_cases) {
      for (const Point corner : {Point{0, 0}, Point{scale - 1, scale - 1}, Point{0, scale - 1}}) {
        ScaledApp fixture(scale);
        const int32_t x = edge.x * scale + corner.x;
        const int32_t y = edge.y * scale + corner.y;
        SCOPED_TRACE(testing::Message() << "scale " << scale << ", window pixel " << x << ", " << y
                                        << ", skin pixel " << edge.x << ", " << edge.y);
        fixture.press_window_pixel(x, y);
        EXPECT_EQ(hit_of(fixture.app), edge.hit);
        EXPECT_EQ(fixture.app.dragging, edge.hit >= Hit::drag);
      }
    }
  }
}

TEST(ScaledPlatform, ShowsEachPixelAsABlockInAWindowCentredForItsSize) {
  ScaledApp fixture(3);
  EXPECT_EQ(fixture.headless.window_width, 858);
  EXPECT_EQ(fixture.headless.window_height, 708);
  EXPECT_EQ(fixture.headless.origin.x, (1024 - 858) >> 1);
  EXPECT_EQ(fixture.headless.origin.y, (768 - 708) >> 1);
  fixture.app.handle_message({MessageKind::paint});
  const std::vector<uint32_t>& skin = fixture.app.skin_framebuffer.pixels;
  const std::vector<uint32_t>& shown = fixture.headless.framebuffer;
  ASSERT_EQ(shown.size(), size_t{858} * 708);
  for (int32_t y = 0; y < 708; ++y) {
    for (int32_t x = 0; x < 858; ++x) {
      ASSERT_EQ(shown[static_cast<size_t>(y) * 858 + x], skin[(y / 3) * 286 + x / 3])
          << "window pixel " << x << ", " << y;
    }
  }
}

TEST(ScaledPlatform, ADragKeepsTheCursorOnTheWindowPixelItTookHoldOf) {
  ScaledApp fixture(3);
  fixture.headless.origin = {40, 30};
  fixture.press_window_pixel(302, 301);  // skin pixel (100, 100)
  EXPECT_TRUE(fixture.app.dragging);
  EXPECT_EQ(fixture.app.drag_offset.x, 302);
  EXPECT_EQ(fixture.app.drag_offset.y, 301);
  fixture.headless.set_cursor({500, 450});
  fixture.app.handle_message({MessageKind::mouse_move});
  EXPECT_EQ(fixture.headless.origin.x, 500 - 302);
  EXPECT_EQ(fixture.headless.origin.y, 450 - 301);
}

// The window going to a monitor of another density: a scale that follows it
// resizes the window about its centre, shows the blocks and reads the mouse at the
// new size; one named on the command line stays.
TEST(ScaledPlatform, AScaleThatFollowsTheDensityTakesItsChanges) {
  for (const bool follows : {true, false}) {
    SCOPED_TRACE(follows ? "following" : "named");
    FakeSoundDevice sound;
    HeadlessPlatform headless(sound);
    ScaledPlatform scaled(headless, 1, follows);
    Application app(scaled);
    app.create_window("Volmira by KVR", 286, 236);
    const Point first_origin = headless.origin;
    headless.density = 2;
    headless.queue({MessageKind::left_button_down, 0, pack_position(563, 463)});
    Message message;
    ASSERT_TRUE(scaled.peek_message(message));
    const int32_t scale = follows ? 2 : 1;
    EXPECT_EQ(headless.window_width, 286 * scale);
    EXPECT_EQ(headless.window_height, 236 * scale);
    EXPECT_EQ(headless.origin.x, first_origin.x - (286 * scale - 286) / 2);
    EXPECT_EQ(headless.origin.y, first_origin.y - (236 * scale - 236) / 2);
    EXPECT_EQ(unpack_position(message.second).x, 563 / scale);
    EXPECT_EQ(unpack_position(message.second).y, 463 / scale);
    app.handle_message({MessageKind::paint});
    EXPECT_EQ(headless.framebuffer.size(), size_t{286} * 236 * scale * scale);
    EXPECT_EQ(headless.framebuffer.back(), app.skin_framebuffer.pixels.back());
  }
}

// Records what the scaled platform hands on to the window system.
class RecordingPlatform : public HeadlessPlatform {
 public:
  using HeadlessPlatform::HeadlessPlatform;
  void wait_for_message(uint32_t timeout_ms) override { waits.push_back(timeout_ms); }
  void note_show_frame() override { ++show_frames; }
  std::vector<uint32_t> waits;
  int show_frames = 0;
};

TEST(ScaledPlatform, HandsOnTheLoopsPausesAndShowFrames) {
  FakeSoundDevice sound;
  RecordingPlatform recording(sound);
  ScaledPlatform scaled(recording, 2);
  scaled.wait_for_message(4);
  scaled.note_show_frame();
  EXPECT_EQ(recording.waits, std::vector<uint32_t>{4});
  EXPECT_EQ(recording.show_frames, 1);
}

}  // namespace
}  // namespace volmira
