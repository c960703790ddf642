#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

#include "assets/asset_lookup.h"
#include "platform/headless/headless_sound_device.h"
#include "show/playlist.h"
#include "show/transport.h"
#include "tests/support/fake_sound_device.h"

namespace volmira {
namespace {

using namespace std::chrono_literals;

// The transport against a running audio thread: a sound device that plays every
// buffer at once, so the thread renders about one tune frame per millisecond.
struct LiveTransport : ::testing::Test {
  HeadlessSoundDevice device;
  std::unique_ptr<MusicPlayer> player = std::make_unique<MusicPlayer>(device);
  InfoSlider slider;
  ControlFlags controls;
  Transport transport{controls, *player, slider};

  LiveTransport() {
    slider.small_font.assign(InfoSlider::glyph_count * InfoSlider::glyph_pixels, 0);
    player->load_tune(playlist[0]);
    slider.reset_info_slider(player->title, player->credit);
    player->start_audio_thread();
  }
  ~LiveTransport() override { device.stop_threads(); }

  void click(bool ControlFlags::*button) {
    controls.*button = true;
    controls.press_pending = true;
    transport.transport_step();
    controls.*button = false;
  }
  // Read between two frames of the audio thread.
  uint32_t frame_index() {
    std::lock_guard lock(player->frame_lock);
    return player->frame_index;
  }
  void wait_for_frames(uint32_t frames) {
    const auto give_up = std::chrono::steady_clock::now() + 5s;
    while (frame_index() < frames && std::chrono::steady_clock::now() < give_up)
      std::this_thread::sleep_for(1ms);
  }
};

TEST_F(LiveTransport, AStoppedTuneStaysAtItsFirstFrameWithSilentChannels) {
  for (int round = 0; round < 20; ++round) {
    wait_for_frames(3);
    click(&ControlFlags::stop_pressed);
    // A frame that was under way when the stop came must not land after it.
    std::this_thread::sleep_for(5ms);
    ASSERT_EQ(frame_index(), 0u) << "round " << round;
    for (int r : {8, 9, 10}) ASSERT_EQ(player->registers[r], 0) << "round " << round;
    click(&ControlFlags::play_pressed);
    ASSERT_FALSE(player->stopped);
  }
}

TEST_F(LiveTransport, EveryTuneChangeLoadsItsEntryWhileTheAudioThreadPlays) {
  for (int step = 1; step <= 30; ++step) {
    std::this_thread::sleep_for(1ms);
    const bool next = step % 3 != 0;
    click(next ? &ControlFlags::next_pressed : &ControlFlags::prev_pressed);
    const int entry = transport.playlist_index;
    ASSERT_EQ(player->tune_data, find_asset(static_cast<uint16_t>(playlist[entry])).data);
    ASSERT_FALSE(player->stopped);
  }
}

TEST_F(LiveTransport, TheStereoMonoRebuildLetsThePlayingTuneGoOn) {
  FakeSoundDevice quiet;
  auto mono = std::make_unique<MusicPlayer>(quiet);
  mono->use_mono();
  auto stereo = std::make_unique<MusicPlayer>(quiet);
  for (int round = 0; round < 10; ++round) {
    wait_for_frames(2);
    controls.stereo_mode = round % 2 == 1;
    click(&ControlFlags::mode_pressed);
    ASSERT_FALSE(player->stopped);
    const MusicPlayer& expected = controls.stereo_mode ? *stereo : *mono;
    {
      std::lock_guard lock(player->frame_lock);
      ASSERT_EQ(
          std::memcmp(player->level_tables, expected.level_tables, sizeof expected.level_tables),
          0);
    }
    const uint32_t before = frame_index();
    wait_for_frames(before + 2);
    ASSERT_GE(frame_index(), before + 2) << "the tune goes on after the rebuild";
    click(&ControlFlags::stop_pressed);
    click(&ControlFlags::play_pressed);
  }
}

}  // namespace
}  // namespace volmira
