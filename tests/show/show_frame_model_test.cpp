// The whole show frame against a literal model of its order: sequencer counters
// (the timer counts only while showing), transport tests on fresh flags, the
// information slider, which effect runs, the blanking of closing and opening
// (both in the frame where the effect changes), the scroller, the meters on top
// and the composition into the skin. The effects' pixels are theirs; here only
// which effect ran, and what the blanking, meters and slider leave, is checked.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <tuple>

#include "assets/asset_lookup.h"
#include "show/playlist.h"
#include "show/visual_show.h"
#include "tests/show/fake_show_host.h"
#include "tests/show/info_slider_model.h"
#include "tests/support/fake_sound_device.h"

namespace volmira {
namespace {

constexpr int skin_width = FakeShowHost::skin_width;
constexpr int skin_height = FakeShowHost::skin_height;
constexpr uint32_t marker = FakeShowHost::marker;

// What a show frame is given: buttons marked pending by the feedback, the end of
// the tune, and the chip's amplitude registers as the audio thread left them.
struct FrameInput {
  bool stop = false, play = false, next = false, prev = false, mode = false;
  bool finished = false;
  bool stereo = true;
  uint8_t amplitude[3] = {};
  // The tune's end is left out, as it changes the tune without a pending click.
  bool any_click() const { return stop || play || next || prev || mode; }
};

// Phase 0 shows the effect, 1 closes by blanking quadrants and 2 opens again. From the start, the
// timer runs out in frame 1978 and closing begins in that same frame; the fourth quadrant goes in
// 2077, the opening ends in 2176, and the timer counts again from 2177.
struct SequencerModel {
  int effect = 0;
  int phase = 0;
  int blanked = 0;
  int timer = 1978;
  int countdown = 25;
  int last_blank = 0;  // the count of the frame's last blanking; 0 when none ran

  // Must run before transition(), so that the frame in which the timer reaches 0 already counts as
  // the first of 25 closing frames.
  void count_down() {
    if (phase == 0) {
      --timer;
      if (timer == 0) {
        timer = 1978;
        ++phase;
      }
    }
  }
  void transition() {
    last_blank = 0;
    // last_blank takes the count before the countdown changes it, so in the first 25 closing
    // frames it is 0 and nothing is blanked.
    if (phase == 1) {
      last_blank = blanked;
      if (--countdown == 0) {
        countdown = 25;
        ++blanked;
      }
      // The effect changes only when all four quadrants are blanked, which hides the swap.
      if (blanked > 3) {
        phase = 2;
        effect = effect == 4 ? 0 : effect + 1;
      }
    }
    // Not an else: when the fourth quadrant closes, opening starts in this same call and sets
    // last_blank to 4 over the 3 that closing left.
    if (phase == 2) {
      last_blank = blanked;
      if (--countdown == 0) {
        countdown = 25;
        --blanked;
      }
      if (blanked == 0) phase = 0;
    }
  }
};

// One click serves one button: the first to take it clears pending, so of buttons pressed together
// the order stop, play, next, previous, mode decides. With next and previous both set, only next
// changes the index.
struct TransportModel {
  int index = 0;
  bool stopped = false;
  std::string titles[26];
  std::string credits[26];
  InfoSliderModel* slider = nullptr;

  void step(const FrameInput& in) {
    bool pending = in.any_click();
    bool finished = in.finished;
    // Clearing pending here lets the tune's end swallow a previous click of the same frame;
    // otherwise the index would go forward and straight back.
    const auto change = [&] {
      stopped = false;
      finished = false;
      slider->reset(titles[index].c_str(), credits[index].c_str());
      pending = false;
    };
    if (in.stop && pending) {
      stopped = true;
      slider->stop(titles[index].c_str(), credits[index].c_str());
      pending = false;
    }
    // Play while playing takes the click but lets the slider run on; only after a stop does the
    // information line start again.
    if (in.play && pending) {
      if (stopped) {
        stopped = false;
        slider->reset(titles[index].c_str(), credits[index].c_str());
      }
      pending = false;
    }
    // The tune's end needs no click, so even after a stop in the same frame it moves on, and
    // change() lifts the stop.
    if ((in.next && pending) || finished) {
      index = index + 1 == 26 ? 0 : index + 1;
      change();
    }
    if (in.prev && pending) {
      index = index == 0 ? 25 : index - 1;
      change();
    }
    if (in.mode && pending) pending = false;
  }
};

// Which effect drew in a frame shows in its own animation state, which only its
// drawing moves on.
auto effect_states(const VisualShow& s) {
  const auto& c = s.checkerboard_ball;
  const auto& x = s.xor_rings;
  return std::make_tuple(
      std::make_tuple(s.raster_bars.bar_phase),
      std::make_tuple(c.check_shift_acc, c.check_size_phase, c.ball_x, c.ball_bounce_phase),
      std::make_tuple(x.rings_a_row_acc, x.rings_a_col_acc, x.rings_b_row_acc, x.rings_b_col_acc),
      std::make_tuple(s.dot_sphere.sphere_zoom_acc, s.dot_sphere.sphere_spin_acc),
      std::make_tuple(s.rotozoomer.roto_angle_acc, s.rotozoomer.roto_scroll));
}

// Counts the effects whose state differs and leaves the last one's number in which. With none
// moved, which stays untouched, so the caller sets it to -1 first.
template <typename Tuple>
int moved_effects(const Tuple& before, const Tuple& after, int& which) {
  int moved = 0;
  const bool changed[5] = {
      std::get<0>(before) != std::get<0>(after), std::get<1>(before) != std::get<1>(after),
      std::get<2>(before) != std::get<2>(after), std::get<3>(before) != std::get<3>(after),
      std::get<4>(before) != std::get<4>(after)};
  for (int e = 0; e < 5; ++e) {
    if (changed[e]) {
      ++moved;
      which = e;
    }
  }
  return moved;
}

class ShowFrameModel : public ::testing::Test {
 protected:
  // Loads all 26 tunes into a player of its own to learn their titles and credits, leaving the
  // show's player alone. The stereo level tables have to be saved before use_mono() changes them.
  ShowFrameModel() {
    FakeSoundDevice catalogue_device;
    auto catalogue = std::make_unique<MusicPlayer>(catalogue_device);
    for (int i = 0; i < 26; ++i) {
      catalogue->load_tune(static_cast<uint32_t>(playlist[i]));
      transport.titles[i] = catalogue->title;
      transport.credits[i] = catalogue->credit;
    }
    std::memcpy(stereo_tables, catalogue->level_tables, sizeof stereo_tables);
    catalogue->use_mono();
    std::memcpy(mono_tables, catalogue->level_tables, sizeof mono_tables);
    // step() uses this pointer unchecked, so it has to be set before the first frame.
    transport.slider = &slider;
    slider.reset(transport.titles[0].c_str(), transport.credits[0].c_str());
  }

  // Writes every flag anew, so a button from the last frame does not stay set. The amplitudes go
  // straight into registers 8 to 10 as whole random bytes, of which the meters show the low four
  // bits.
  void give(const FrameInput& in) {
    ControlFlags& f = host.flags;
    f.stop_pressed = in.stop;
    f.play_pressed = in.play;
    f.next_pressed = in.next;
    f.prev_pressed = in.prev;
    f.mode_pressed = in.mode;
    f.press_pending = in.any_click();
    f.stereo_mode = in.stereo;
    if (in.finished) show->player->finished = true;
    for (int c = 0; c < 3; ++c) show->player->registers[8 + c] = in.amplitude[c];
  }

  uint32_t skin_at(int x, int y) const {
    return host.framebuffer.pixels[static_cast<size_t>(y) * skin_width + x];
  }

  // The 8 edge columns of quadrant k, which neither the scroller (columns 8 to
  // 247) nor the meters (rows 176 to 191 of columns 232 to 255) reach.
  ::testing::AssertionResult quadrant_edge_black(int k) const {
    // The quadrants go clockwise: 0 top left, 1 top right, 2 bottom right, 3 bottom left. Quadrant
    // 2 is checked only down to row 175, above the meters.
    const int x0 = (k == 1 || k == 2) ? 248 : 0;
    const int y0 = k < 2 ? 0 : 96;
    const int y1 = k == 2 ? 176 : y0 + 96;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x0 + 8; ++x)
        if (skin_at(x + 5, y + 39) != 0)
          return ::testing::AssertionFailure() << "quadrant " << k << " at " << x << "," << y;
    return ::testing::AssertionSuccess();
  }

  ::testing::AssertionResult meters_shown() const {
    for (int c = 0; c < 3; ++c) {
      // Read as the frame left them, since a stop in it sets the registers to 0. Level 3 means
      // white on rows 191, 190 and 189 between black edge columns, and black on row 188 above.
      const int level = show->player->registers[8 + c] & 15;
      const int x = 232 + 8 * c + 5;
      if (level == 0) continue;
      for (int y = 191; y > 191 - level; --y)
        for (int dx = 0; dx < 8; ++dx) {
          const uint32_t expected = dx == 0 || dx == 7 ? 0 : 0xFFFFFF;
          if (skin_at(x + dx, y + 39) != expected)
            return ::testing::AssertionFailure() << "channel " << c << " bar row " << y;
        }
      for (int dx = 0; dx < 7; ++dx)
        if (skin_at(x + dx, 191 - level + 39) != 0)
          return ::testing::AssertionFailure() << "channel " << c << " row above";
    }
    return ::testing::AssertionSuccess();
  }

  ::testing::AssertionResult composed_and_nothing_else() const {
    for (int y = 0; y < skin_height; ++y)
      for (int x = 0; x < skin_width; ++x) {
        // The 256 by 192 canvas sits at (5, 39) in the skin. The information window is left to the
        // slider model's comparison, and every pixel outside both must still hold the marker.
        const bool effect_area = x >= 5 && x <= 260 && y >= 39 && y <= 230;
        const bool info_window = x >= 15 && x <= 270 && y >= 23 && y <= 29;
        if (info_window) continue;
        const uint32_t expected = effect_area ? show->canvas[(y - 39) * 256 + x - 5] : marker;
        if (skin_at(x, y) != expected) return ::testing::AssertionFailure() << x << "," << y;
      }
    return ::testing::AssertionSuccess();
  }

  FakeShowHost host;
  FakeSoundDevice device;
  std::unique_ptr<VisualShow> show = std::make_unique<VisualShow>(host, device);
  SequencerModel sequencer;
  InfoSliderModel slider;
  TransportModel transport;
  // Carries the slider model's picture from frame to frame; only its information window is
  // compared.
  std::vector<uint32_t> model_skin = std::vector<uint32_t>(skin_width * skin_height, 0);
  int32_t stereo_tables[6][32];
  int32_t mono_tables[6][32];
};

TEST_F(ShowFrameModel, FiveEffectsAndTheirTransitionsWithClicksAndTuneEnds) {
  // The seed fixes the engine's numbers, but how uniform_int_distribution maps them is up to the
  // standard library, so the random clicks can fall in other frames elsewhere. The scripted ones
  // can't.
  std::mt19937 random(1978);
  std::uniform_int_distribution<int> chance(0, 249);
  // Fixed moments worth a click: the end of the title's stand, the first frame of
  // a transition, the frame where closing and opening both blank, the frame the
  // opening ends.
  const auto scripted = [](int f, FrameInput& in) {
    switch (f) {
      case 554:
        in.stop = true;
        break;
      case 555:
        in.play = true;
        break;
      case 1978:
        in.next = true;
        break;
      case 2077:
        in.prev = in.next = true;
        break;
      case 2176:
        in.finished = true;
        break;
      case 2177:
        in.mode = true, in.stereo = false;
        break;
      default:
        break;
    }
  };
  bool stereo = true;
  for (int f = 1; f <= 11000; ++f) {
    FrameInput in;
    in.stereo = stereo;
    scripted(f, in);
    if (chance(random) == 0) {
      switch (random() % 7) {
        case 0:
          in.stop = true;
          break;
        case 1:
          in.play = true;
          break;
        case 2:
          in.next = true;
          break;
        case 3:
          in.prev = true;
          break;
        case 4:
          in.mode = true, in.stereo = !stereo;
          break;
        case 5:
          in.finished = true;
          break;
        default:
          in.stop = in.next = true;
          break;  // two buttons before one paint
      }
    }
    // Kept for the frames that follow, because give() writes the setting every frame.
    stereo = in.stereo;
    for (uint8_t& a : in.amplitude) a = static_cast<uint8_t>(random());
    give(in);
    const auto before = effect_states(*show);
    const int8_t scroll_offset = show->scroller.scroll_offset;

    show->tick();

    // Taken before the model's transition(), as the effect is drawn first and changed after: frame
    // 2077 still draws the raster bars, though effect_index ends as 1.
    const int effect_in_frame = sequencer.effect;
    sequencer.count_down();
    transport.step(in);
    slider.step(model_skin.data());
    sequencer.transition();

    SCOPED_TRACE(f);
    ASSERT_EQ(std::tie(show->effect_index, show->transition_phase, show->blanked_quadrants),
              std::make_tuple(uint8_t(sequencer.effect), uint8_t(sequencer.phase),
                              uint8_t(sequencer.blanked)));
    ASSERT_EQ(show->effect_timer, sequencer.timer);
    ASSERT_EQ(show->quadrant_countdown, sequencer.countdown);
    int which = -1;
    // A draw moves its effect's state on, so exactly one change means that one effect ran and the
    // others were left alone.
    ASSERT_EQ(moved_effects(before, effect_states(*show), which), 1);
    ASSERT_EQ(which, effect_in_frame);
    ASSERT_NE(show->scroller.scroll_offset, scroll_offset) << "the scroller ran";

    ASSERT_EQ(show->transport->playlist_index, transport.index);
    ASSERT_EQ(show->player->stopped, transport.stopped);
    // Compares pointers, so the player has to be reading the embedded asset itself.
    ASSERT_EQ(show->player->tune_data, find_asset(playlist[transport.index]).data);
    ASSERT_FALSE(host.flags.press_pending) << "every click is taken in its frame";
    // When the tune ends in the frame of a stop, the next tune starts at once and the registers
    // need not be 0.
    if (in.stop && !in.finished) {
      for (int c = 0; c < 3; ++c) ASSERT_EQ(show->player->registers[8 + c], 0);
    }
    // A stop in the same frame takes the click first, and the mode button is then not acted on.
    if (in.mode && !in.stop) {
      ASSERT_EQ(std::memcmp(show->player->level_tables, stereo ? stereo_tables : mono_tables,
                            sizeof stereo_tables),
                0);
    }

    for (int y = 23; y <= 29; ++y)
      for (int x = 15; x <= 270; ++x)
        ASSERT_EQ(skin_at(x, y), model_skin[y * skin_width + x]) << "info line " << x << "," << y;
    for (int k = 0; k < sequencer.last_blank; ++k) ASSERT_TRUE(quadrant_edge_black(k));
    ASSERT_TRUE(meters_shown());
    // last_blank is 4 for 25 frames in a transition, 2077 to 2101 in the first. Those get the
    // whole-skin comparison, as does every 61st frame.
    if (f % 61 == 0 || sequencer.last_blank == 4) {
      ASSERT_TRUE(composed_and_nothing_else());
    }
  }
  // The effect changes every 2176 frames from 2077 on, for the fifth time in frame 10781, from 4
  // back to 0.
  EXPECT_EQ(show->effect_index, 0) << "after the rotozoomer come the raster bars";
}

}  // namespace
}  // namespace volmira
