// A show whose host asks for pictures before it shows the skin steps its state in
// every show frame and draws only when asked, into the canvas and then the skin,
// unless the next frame draws over the picture (the raster bars'): then the canvas
// is drawn at once and the skin still waits. Held against a show that draws every frame, given the
// same clicks, tune ends and amplitude registers, through all five effects and
// their transitions, at paints that come at uneven intervals.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>

#include "show/visual_show.h"
#include "tests/show/fake_show_host.h"
#include "tests/support/fake_sound_device.h"

namespace volmira {
namespace {

struct AskingHost : FakeShowHost {
  bool asks_for_pictures() override { return true; }
};

// The canvas's part of a skin, where the show's pictures go.
bool same_canvas_area(const PixelImage& a, const PixelImage& b) {
  for (int y = VisualShow::canvas_y; y < VisualShow::canvas_y + VisualShow::canvas_height; ++y) {
    const auto row = [y](const PixelImage& skin) {
      return skin.pixels.begin() + y * skin.width + VisualShow::canvas_x;
    };
    if (!std::equal(row(a), row(a) + VisualShow::canvas_width, row(b))) return false;
  }
  return true;
}

struct ShowPair {
  FakeShowHost every_frame_host;
  AskingHost asking_host;
  FakeSoundDevice every_frame_device;
  FakeSoundDevice asking_device;
  std::unique_ptr<VisualShow> every_frame =
      std::make_unique<VisualShow>(every_frame_host, every_frame_device);
  std::unique_ptr<VisualShow> asking = std::make_unique<VisualShow>(asking_host, asking_device);

  // The same input to both: a button pressed as the feedback marks it, the end of
  // the tune, and the amplitude registers as the audio thread left them.
  void give(bool ControlFlags::*button, bool finished, const uint8_t (&amplitude)[3]) {
    for (auto* host : {static_cast<FakeShowHost*>(&every_frame_host),
                       static_cast<FakeShowHost*>(&asking_host)}) {
      host->flags = ControlFlags{};
      if (button) {
        host->flags.*button = true;
        host->flags.press_pending = true;
      }
    }
    for (VisualShow* show : {every_frame.get(), asking.get()}) {
      if (finished) show->player->finished = true;
      for (int c = 0; c < 3; ++c) show->player->registers[8 + c] = amplitude[c];
    }
  }
};

TEST(PicturesOnRequest, EqualDrawingEveryFrameThroughEveryEffectAndTransition) {
  ShowPair pair;
  std::mt19937 random(2176);
  bool ControlFlags::*const buttons[] = {&ControlFlags::stop_pressed, &ControlFlags::play_pressed,
                                         &ControlFlags::next_pressed, &ControlFlags::prev_pressed};
  const PixelImage& shown = pair.asking_host.framebuffer;
  PixelImage last_drawn = shown;
  int effects_seen_undrawn[VisualShow::effect_count] = {};
  int paints = 0;
  // Past the fifth effect change, from the rotozoomer back to the raster bars
  // (frame 10782), and on through the bars.
  for (int f = 1; f <= 11400; ++f) {
    SCOPED_TRACE(f);
    bool ControlFlags::*button = random() % 300 == 0 ? buttons[random() % 4] : nullptr;
    uint8_t amplitude[3];
    for (uint8_t& a : amplitude) a = static_cast<uint8_t>(random());
    pair.give(button, random() % 500 == 0, amplitude);
    const uint8_t effect = pair.asking->effect_index;

    pair.every_frame->tick();
    pair.asking->tick();

    if (pair.asking->effect_index == 0) {
      ASSERT_EQ(pair.asking->canvas, pair.every_frame->canvas)
          << "the bars' picture is drawn in its frame, as the next one builds on it";
    } else {
      ++effects_seen_undrawn[effect];
    }
    ASSERT_TRUE(same_canvas_area(shown, last_drawn)) << "the skin waits for a paint";
    // Paints at 60 Hz against show frames at about 161 Hz: one after every second
    // or third frame, now and then one after each of two frames or none for ten.
    if (random() % 8 < 3 || random() % 40 == 0) {
      pair.asking->draw();
      ++paints;
      ASSERT_EQ(shown.pixels, pair.every_frame_host.framebuffer.pixels);
      last_drawn = shown;
      pair.asking->draw();
      ASSERT_EQ(shown.pixels, last_drawn.pixels) << "a second request draws nothing new";
    }
  }
  for (int effect = 1; effect < VisualShow::effect_count; ++effect) {
    EXPECT_GT(effects_seen_undrawn[effect], 1000) << "effect " << effect << " waits for paints";
  }
  EXPECT_GT(paints, 4000);
}

}  // namespace
}  // namespace volmira
