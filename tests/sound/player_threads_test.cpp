#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <random>
#include <set>
#include <thread>
#include <vector>

#include "platform/headless/headless_sound_device.h"
#include "sound/music_player.h"
#include "tests/support/tune_bytes.h"

namespace volmira {
namespace {

constexpr uint32_t frame_words = 882;
constexpr uint32_t frame_bytes = frame_words * 4;

constexpr uint32_t word(uint32_t left, uint32_t right) {
  return right << 16 | left;
}

// Two tunes of constant levels, tones and noises off, of different lengths and
// text lengths so that a frame mixing the state of both would read the wrong
// bytes: A sounds channel A at volume 15, B channel B at volume 12.
TuneFrame constant_frame(int reg, uint8_t volume) {
  TuneFrame frame{};
  frame[7] = 0x3f;
  frame[reg] = volume;
  frame[13] = 255;
  return frame;
}

struct Fixture {
  std::vector<uint8_t> tune_a = tune_bytes("Tune A", "First", repeated(constant_frame(8, 15), 40));
  std::vector<uint8_t> tune_b =
      tune_bytes("The second tune", "Second credit", repeated(constant_frame(9, 12), 25));
  // Words 2 to 881 of any buffer hold one of these: silence, or one tune in
  // stereo or mono (pans 255 and 85 for A's 8000, B's 3191).
  std::set<uint32_t> whole_frame_levels = {0, word(8000, 2666), word(8000, 8000), word(1063, 3191),
                                           word(3191, 3191)};

  // Every buffer is one whole frame of one tune at one mode.
  void expect_whole_frames(const std::vector<uint8_t>& recording) const {
    ASSERT_EQ(recording.size() % frame_bytes, 0u);
    for (size_t at = 0; at < recording.size(); at += frame_bytes) {
      uint32_t words[frame_words];
      std::memcpy(words, &recording[at], frame_bytes);
      const size_t buffer = at / frame_bytes;
      ASSERT_EQ(words[0], words[1]) << "buffer " << buffer;
      ASSERT_EQ(whole_frame_levels.count(words[2]), 1u) << "buffer " << buffer << ": " << words[2];
      for (uint32_t w = 3; w < frame_words; ++w) {
        ASSERT_EQ(words[w], words[2]) << "buffer " << buffer << " changes at word " << w;
      }
    }
  }
};

// The transport's stereo/mono step: the rebuild with `stopped` held set.
void switch_mode(MusicPlayer& player, bool stereo) {
  const bool was_stopped = player.stopped;
  player.stopped = true;
  stereo ? player.use_stereo() : player.use_mono();
  player.stopped = was_stopped;
}

// One of the main thread's operations on the player, chosen by `pick`.
void operate(MusicPlayer& player, const Fixture& tunes, uint32_t pick) {
  switch (pick % 9) {
    case 0:
      player.stop();
      break;
    case 1:
      player.load_tune_data(tunes.tune_a.data());
      break;
    case 2:
      player.load_tune_data(tunes.tune_b.data());
      break;
    case 3:
      player.use_mono();
      break;
    case 4:
      player.use_stereo();
      break;
    case 5:
      switch_mode(player, false);
      break;
    case 6:
      switch_mode(player, true);
      break;
    case 7:  // a seek, which replays the tune up to the frame while the thread waits
      player.seek_to_frame(pick / 9 % 20);
      break;
    case 8:  // one the audio thread makes before its next frame
      player.request_seek(pick / 9 % 20);
      break;
  }
}

TEST(PlayerThreads, MainThreadChangesNeverTearAFrameOfTheAudioThread) {
  const Fixture tunes;
  HeadlessSoundDevice device;
  auto player = std::make_unique<MusicPlayer>(device);
  player->load_tune_data(tunes.tune_a.data());
  player->start_audio_thread();

  std::mt19937 random(2024);
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  int operations = 0;
  while ((operations < 400 || device.buffers_written() < 50) &&
         std::chrono::steady_clock::now() < give_up) {
    operate(*player, tunes, random());
    ++operations;
    // Now and then leave the audio thread a few frames to itself.
    if (random() % 4 == 0) std::this_thread::sleep_for(std::chrono::microseconds(random() % 2000));
    if (player->finished) player->load_tune_data(tunes.tune_b.data());
  }
  device.stop_threads();

  EXPECT_GE(device.buffers_written(), 50u);
  tunes.expect_whole_frames(device.recording());
}

// A scripted run on a virtual clock: the main thread acts between advances.
std::vector<uint8_t> scripted_run(const Fixture& tunes, size_t* buffers_after_300_ms) {
  VirtualClock clock;
  HeadlessSoundDevice device(clock);
  auto player = std::make_unique<MusicPlayer>(device);
  player->load_tune_data(tunes.tune_a.data());
  player->start_audio_thread();
  clock.advance(300);
  *buffers_after_300_ms = device.buffers_written();
  clock.advance(700);
  std::mt19937 random(7);
  for (int step = 0; step < 60; ++step) {
    operate(*player, tunes, random());
    clock.advance(random() % 50);
    if (player->finished) player->load_tune_data(tunes.tune_b.data());
  }
  device.stop_threads();
  return device.take_recording();
}

TEST(PlayerThreads, OnAVirtualClockTheAudioThreadKeepsPaceAndRunsTheSameEveryTime) {
  const Fixture tunes;
  size_t paced = 0, paced_again = 0;
  const auto first = scripted_run(tunes, &paced);
  const auto again = scripted_run(tunes, &paced_again);
  // Five frames are queued at once, then one more for every 20 ms played.
  EXPECT_EQ(paced, 5u + 300 / 20);
  EXPECT_EQ(paced_again, paced);
  EXPECT_GT(first.size(), 40u * frame_bytes);
  EXPECT_TRUE(first == again) << "two runs of one script differ";
  tunes.expect_whole_frames(first);
}

}  // namespace
}  // namespace volmira
