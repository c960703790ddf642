#include "app/show_now_playing.h"

#include <gtest/gtest.h>

#include "app/tune_credit.h"
#include "tests/show/fake_show_host.h"
#include "tests/support/fake_sound_device.h"

namespace volmira {
namespace {

// What the media controls are told follows the transport through a click on next
// and one on stop: the entry, its lines, its length and whether it plays.
TEST(ShowNowPlaying, FollowsTheTransportsTuneAndStatus) {
  FakeShowHost host;
  FakeSoundDevice device;
  VisualShow show(host, device);
  const ShowNowPlaying source(show);
  NowPlaying now;

  source.read(now);
  EXPECT_EQ(now.entry, 0);
  EXPECT_TRUE(now.playing);
  EXPECT_STREQ(now.title, "Volmira Rising, the Opening Act");
  EXPECT_STREQ(now.artist, "KVR");
  EXPECT_STREQ(now.album, "Volmira");
  EXPECT_EQ(now.frames, show.player->frame_count);
  EXPECT_GT(now.frames, 0u);

  const auto click = [&](bool ControlFlags::*button) {
    host.flags = ControlFlags{};
    host.flags.*button = true;
    host.flags.press_pending = true;
    show.tick();
  };
  click(&ControlFlags::next_pressed);
  const NowPlaying first = now;
  source.read(now);
  EXPECT_EQ(now.entry, 1);
  EXPECT_TRUE(now.playing);
  EXPECT_EQ(std::string_view(now.title), without_padding(show.player->title));
  EXPECT_STRNE(now.title, first.title);
  EXPECT_FALSE(now.same_tune(first));

  click(&ControlFlags::stop_pressed);
  const NowPlaying playing = now;
  source.read(now);
  EXPECT_FALSE(now.playing);
  EXPECT_TRUE(now.same_tune(playing));
  EXPECT_FALSE(now == playing);
}

}  // namespace
}  // namespace volmira

namespace volmira {
namespace {

// The position is the player's own count of frames, with the tune's rate to time
// them by; a seek moves it and is counted; a stop sets it to 0.
TEST(ShowNowPlaying, TellsThePositionTheSeeksAndTheRate) {
  FakeShowHost host;
  FakeSoundDevice device;
  VisualShow show(host, device);
  const ShowNowPlaying source(show);
  NowPlaying now;
  for (int frame = 0; frame < 30; ++frame) show.player->play_frame();
  source.read(now);
  EXPECT_EQ(now.position, 30u);
  EXPECT_EQ(now.seeks, 0u);
  EXPECT_EQ(now.microseconds(now.position), 600000);
  host.flags = ControlFlags{};
  host.flags.seek_pending = true;
  host.flags.seek_ms = 5000;
  show.tick();
  source.read(now);
  EXPECT_EQ(now.position, 30u) << "the seek is made before the next frame";
  EXPECT_EQ(now.seeks, 0u);
  show.player->play_frame();
  source.read(now);
  EXPECT_EQ(now.position, 251u);
  EXPECT_EQ(now.seeks, 1u);
  host.flags = ControlFlags{};
  host.flags.stop_pressed = host.flags.press_pending = true;
  show.tick();
  source.read(now);
  EXPECT_EQ(now.position, 0u);
}

}  // namespace
}  // namespace volmira
