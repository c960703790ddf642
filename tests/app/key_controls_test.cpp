#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

#include "app/application.h"
#include "platform/headless/headless_platform.h"
#include "show/visual_show.h"
#include "tests/app/app_fixture.h"
#include "tests/support/fake_sound_device.h"

namespace volmira {
namespace {

using Button = bool ControlFlags::*;

struct KeyCase {
  const char* name;
  uint32_t key;
  Button button;  // the button the key presses
  bool stopped;   // the tune is stopped when the key comes
};

constexpr KeyCase key_cases[] = {
    {"Z", key_z, &ControlFlags::prev_pressed, false},
    {"X", key_x, &ControlFlags::play_pressed, true},
    {"V", key_v, &ControlFlags::stop_pressed, false},
    {"B", key_b, &ControlFlags::next_pressed, false},
    {"Left", key_left, &ControlFlags::prev_pressed, false},
    {"Right", key_right, &ControlFlags::next_pressed, false},
    {"M", key_m, &ControlFlags::mode_pressed, false},
    {"Space while playing", key_space, &ControlFlags::stop_pressed, false},
    {"Space while stopped", key_space, &ControlFlags::play_pressed, true},
};

// The media keys, which the media controls press too: a command each, and the look
// of the button they name.
struct MediaKeyCase {
  const char* name;
  uint32_t key;
  TransportCommand command;
  int image;  // the button shown pressed
  int32_t y;
  bool stopped;
};

constexpr MediaKeyCase media_key_cases[] = {
    {"media previous", key_media_previous, TransportCommand::previous, previous_image, 163, false},
    {"media next", key_media_next, TransportCommand::next, next_image, 217, false},
    {"media stop", key_media_stop, TransportCommand::stop, stop_image, 199, false},
    {"media play while playing", key_media_play, TransportCommand::play_or_stop, stop_image, 199,
     false},
    {"media play while stopped", key_media_play, TransportCommand::play_or_stop, play_image, 181,
     true},
    {"play", key_play, TransportCommand::play, play_image, 181, true},
};

// The centre of each button's hit area, in skin pixels.
Point button_centre(Button button) {
  for (const ButtonHit& hit : button_hits) {
    if (hit.flag == button) {
      return {(button_hit_columns.first + button_hit_columns.last) / 2,
              (hit.rows.first + hit.rows.last) / 2};
    }
  }
  return {};
}

ControlFlags only(Button button) {
  ControlFlags flags;
  flags.*button = true;
  return flags;
}

bool same_flags(const ControlFlags& a, const ControlFlags& b) {
  return a.play_pressed == b.play_pressed && a.next_pressed == b.next_pressed &&
         a.prev_pressed == b.prev_pressed && a.stop_pressed == b.stop_pressed &&
         a.mode_pressed == b.mode_pressed && a.stereo_mode == b.stereo_mode &&
         a.press_animating == b.press_animating && a.press_pending == b.press_pending &&
         a.press_countdown == b.press_countdown;
}

class KeyControlsTest : public ::testing::Test, public AppFixture {};

TEST_F(KeyControlsTest, EachKeySetsItsButtonsFlagAsAClickDoesAndNothingWhileAPressShows) {
  std::atomic<bool> stopped{false};
  for (const KeyCase& c : key_cases) {
    SCOPED_TRACE(c.name);
    AppFixture by_key;
    AppFixture by_click;
    by_key.app.follow_player(stopped);
    stopped = c.stopped;
    by_key.send(MessageKind::key_down, c.key);
    const Point centre = button_centre(c.button);
    by_click.press(centre.x, centre.y);
    EXPECT_TRUE(same_flags(by_key.app.control_flags, only(c.button)));
    EXPECT_TRUE(same_flags(by_key.app.control_flags, by_click.app.control_flags));
    EXPECT_FALSE(by_key.app.dragging);
    by_key.paint();
    const ControlFlags showing = by_key.app.control_flags;
    EXPECT_TRUE(showing.press_animating);
    for (const KeyCase& other : key_cases) by_key.send(MessageKind::key_down, other.key);
    EXPECT_TRUE(same_flags(by_key.app.control_flags, showing));
    EXPECT_EQ(by_key.app.quit_requested, 0);
  }
}

// A media key gives its command even while a press shows, and shows its button
// pressed (a command's look, which marks no click) when none shows.
TEST_F(KeyControlsTest, EachMediaKeyGivesItsCommandEvenWhileAPressShows) {
  std::atomic<bool> stopped{false};
  for (const MediaKeyCase& c : media_key_cases) {
    SCOPED_TRACE(c.name);
    AppFixture by_key;
    by_key.app.follow_player(stopped);
    stopped = c.stopped;
    by_key.send(MessageKind::key_down, c.key);
    ControlFlags& flags = by_key.app.control_flags;
    EXPECT_TRUE(flags.press_animating);
    EXPECT_FALSE(flags.press_pending) << "no click is pending";
    for (int32_t d = 0; d < button_size; ++d) {
      EXPECT_EQ(by_key.app.skin_framebuffer.pixels[static_cast<size_t>((c.y + d) * 286 + 266 + d)],
                strip_pixel(pressed_tag, c.image, d, d));
    }
    by_key.paint();
    by_key.send(MessageKind::key_down, c.key);
    ASSERT_FALSE(flags.commands.empty());
    EXPECT_EQ(flags.commands.pop(), c.command);
    ASSERT_FALSE(flags.commands.empty()) << "the second press is not eaten by the look";
    EXPECT_EQ(flags.commands.pop(), c.command);
    EXPECT_TRUE(flags.commands.empty());
  }
}

TEST_F(KeyControlsTest, WithoutAPlayerSpacePressesPlayAndOtherKeysNothing) {
  send(MessageKind::key_down, key_other);
  send(MessageKind::key_down, 'A');
  EXPECT_TRUE(same_flags(app.control_flags, ControlFlags{}));
  send(MessageKind::key_down, key_space);
  EXPECT_TRUE(same_flags(app.control_flags, only(&ControlFlags::play_pressed)));
}

// What a run of the whole show in the Application leaves behind.
struct Outcome {
  int32_t playlist_index = 0;
  bool stopped = false;
  bool stereo = true;
  std::vector<uint32_t> during_feedback;  // the window as shown while the press shows
  std::vector<uint32_t> at_end;
};

// Takes the window's pixels when the loop has slept `at` times.
class Snapshot : public ShowPart {
 public:
  Snapshot(HeadlessPlatform& platform, uint32_t at) : platform_(platform), at_(at) {}
  void tick() override {
    if (platform_.sleeps == at_) pixels = platform_.framebuffer;
  }
  std::vector<uint32_t> pixels;

 private:
  HeadlessPlatform& platform_;
  uint32_t at_;
};

constexpr uint32_t stop_tick = 20;
constexpr uint32_t press_tick = 60;
constexpr uint32_t repeat_tick = 70;  // while the first press still shows
constexpr uint32_t snapshot_tick = 75;
constexpr uint32_t end_tick = 130;

// The show with the tune stopped by a click first or not, then the press given
// twice by `press`, the second time while the first still shows.
template <typename Press>
Outcome run_show(bool stop_first, Press press) {
  FakeSoundDevice device;
  HeadlessPlatform platform(device);
  Application app(platform);
  app.create_window("Volmira by KVR", 286, 236);
  VisualShow show(app, device);
  app.follow_player(show.player->stopped);
  Snapshot snapshot(platform, snapshot_tick);
  app.add_part(show);
  app.add_part(snapshot);
  if (stop_first) {
    const uint32_t at = pack_position(274, 207);
    platform.queue({MessageKind::left_button_down, 0, at}, stop_tick);
    platform.queue({MessageKind::left_button_up, 0, at}, stop_tick);
  }
  press(platform, press_tick);
  press(platform, repeat_tick);
  platform.queue({MessageKind::close}, end_tick);
  app.run_message_loop();
  return {show.transport->playlist_index, show.player->stopped, app.controls().stereo_mode,
          snapshot.pixels, platform.framebuffer};
}

TEST(KeysInTheShow, EachKeyActsOnceAsItsButtonsClickDoesWithTheSamePressedLook) {
  for (const KeyCase& c : key_cases) {
    SCOPED_TRACE(c.name);
    const Outcome untouched = run_show(c.stopped, [](HeadlessPlatform&, uint32_t) {});
    const Outcome by_key = run_show(c.stopped, [&](HeadlessPlatform& platform, uint32_t tick) {
      platform.queue({MessageKind::key_down, c.key}, tick);
    });
    const Point centre = button_centre(c.button);
    const Outcome by_click = run_show(c.stopped, [&](HeadlessPlatform& platform, uint32_t tick) {
      platform.queue({MessageKind::left_button_down, 0, pack_position(centre.x, centre.y)}, tick);
      platform.queue({MessageKind::left_button_up, 0, pack_position(centre.x, centre.y)}, tick);
    });
    EXPECT_EQ(by_key.playlist_index, by_click.playlist_index);
    EXPECT_EQ(by_key.stopped, by_click.stopped);
    EXPECT_EQ(by_key.stereo, by_click.stereo);
    EXPECT_TRUE(by_key.during_feedback == by_click.during_feedback);
    EXPECT_TRUE(by_key.at_end == by_click.at_end);
    EXPECT_FALSE(by_key.during_feedback == untouched.during_feedback) << "no pressed look";
  }
}

// Pressed twice, the second time while the first shows, a media key acts twice.
TEST(KeysInTheShow, EachMediaKeyActsOnEveryPress) {
  const auto key = [](uint32_t code) {
    return [code](HeadlessPlatform& platform, uint32_t tick) {
      platform.queue({MessageKind::key_down, code}, tick);
    };
  };
  const Outcome untouched = run_show(false, [](HeadlessPlatform&, uint32_t) {});
  const Outcome nexts = run_show(false, key(key_media_next));
  EXPECT_EQ(nexts.playlist_index, 2);
  EXPECT_FALSE(nexts.during_feedback == untouched.during_feedback) << "no pressed look";
  EXPECT_EQ(run_show(false, key(key_media_previous)).playlist_index, 24);
  EXPECT_TRUE(run_show(false, key(key_media_stop)).stopped);
  EXPECT_FALSE(run_show(false, key(key_media_play)).stopped) << "stopped, then played again";
  EXPECT_TRUE(run_show(true, key(key_media_play)).stopped) << "played, then stopped again";
}

TEST(KeysInTheShow, TheKeysActOnTheTransport) {
  const auto key = [](uint32_t code) {
    return [code](HeadlessPlatform& platform, uint32_t tick) {
      platform.queue({MessageKind::key_down, code}, tick);
    };
  };
  EXPECT_EQ(run_show(false, key(key_b)).playlist_index, 1);
  EXPECT_EQ(run_show(false, key(key_left)).playlist_index, 25);
  EXPECT_TRUE(run_show(false, key(key_space)).stopped);
  EXPECT_FALSE(run_show(true, key(key_space)).stopped);
  EXPECT_FALSE(run_show(false, key(key_m)).stereo);
}

}  // namespace
}  // namespace volmira

namespace volmira {
namespace {

// J and L ask for a seek of 10 s back and on, as a seek message does, with no
// pressed look; offsets asked for before the transport acts add up, also to a
// seek to a time.
TEST_F(KeyControlsTest, JAndLAndSeekMessagesAskForSeeksThatAddUp) {
  const ControlFlags& flags = app.control_flags;
  app.handle_message({MessageKind::key_down, key_l});
  EXPECT_TRUE(flags.seek_pending && flags.seek_relative);
  EXPECT_EQ(flags.seek_ms, 10000);
  app.handle_message({MessageKind::key_down, key_j});
  app.handle_message({MessageKind::key_down, key_j});
  EXPECT_EQ(flags.seek_ms, -10000);
  app.handle_message({MessageKind::seek, seek_to, 42000});
  app.handle_message({MessageKind::seek, seek_by, static_cast<uint32_t>(-2000)});
  EXPECT_TRUE(flags.seek_pending);
  EXPECT_FALSE(flags.seek_relative);
  EXPECT_EQ(flags.seek_ms, 40000);
  EXPECT_FALSE(flags.press_animating || flags.play_pressed || flags.next_pressed ||
               flags.prev_pressed || flags.stop_pressed || flags.mode_pressed);
}

}  // namespace
}  // namespace volmira
