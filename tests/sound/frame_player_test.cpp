#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "sound/music_player.h"
#include "tests/support/fake_sound_device.h"
#include "tests/support/tune_bytes.h"

namespace volmira {
namespace {

constexpr uint32_t frame_words = 882;

constexpr uint32_t word(uint32_t left, uint32_t right) {
  return right << 16 | left;
}

// Channel A alone at fixed volume 15, tones and noises off, the envelope left
// alone: a constant level of 8000 left and 2666 right in stereo.
TuneFrame loud_a_frame() {
  TuneFrame frame{};
  frame[7] = 0x3f;
  frame[8] = 15;
  frame[13] = 255;
  return frame;
}
constexpr uint32_t loud_a_word = word(8000, 2666);

struct FramePlayer : testing::Test {
  FakeSoundDevice device;
  std::unique_ptr<MusicPlayer> player = std::make_unique<MusicPlayer>(device);
  std::vector<std::vector<uint8_t>> tunes;  // kept alive while they play

  void load(const std::vector<TuneFrame>& frames) {
    tunes.push_back(tune_bytes("Title", "Credit", frames));
    player->load_tune_data(tunes.back().data());
  }

  std::vector<uint32_t> buffer_words(size_t buffer) const {
    const auto& bytes = device.written.at(buffer);
    std::vector<uint32_t> words(bytes.size() / 4);
    std::memcpy(words.data(), bytes.data(), words.size() * 4);
    return words;
  }

  // Expects words `from` to 881 of a buffer to hold `value`.
  void expect_constant(size_t buffer, uint32_t from, uint32_t value) const {
    const auto words = buffer_words(buffer);
    ASSERT_EQ(words.size(), frame_words);
    for (uint32_t w = from; w < frame_words; ++w) {
      ASSERT_EQ(words[w], value) << "buffer " << buffer << ", word " << w;
    }
  }
};

TEST_F(FramePlayer, AZeroFrameTuneFinishesAtOnceAndSubmitsNothing) {
  load({});
  player->play_frame();
  EXPECT_TRUE(player->finished);
  EXPECT_TRUE(device.written.empty());
  EXPECT_EQ(player->frame_index, 0u);
}

TEST_F(FramePlayer, ATuneOfNFramesSubmitsNBuffersAndThenFinishes) {
  load(repeated(loud_a_frame(), 4));
  for (uint32_t frame = 1; frame <= 4; ++frame) {
    player->play_frame();
    EXPECT_EQ(device.written.size(), frame);
    EXPECT_EQ(device.written.back().size(), 3528u);
    EXPECT_EQ(player->frame_index, frame);
    EXPECT_FALSE(player->finished);
  }
  player->play_frame();
  EXPECT_TRUE(player->finished);
  player->play_frame();
  EXPECT_EQ(device.written.size(), 4u);
  EXPECT_EQ(player->frame_index, 4u);
}

TEST_F(FramePlayer, EnvelopeValue255LeavesTheEnvelopeRunningAndAnyOtherRestartsIt) {
  // Envelope period 1000: a frame's 4435 ticks make 4 steps and leave the
  // counter at 435. Frame 0 restarts the envelope (shape 8) at its end.
  struct Case {
    uint8_t value;
    uint32_t count;
    int32_t pos, step;
  };
  const Case cases[] = {
      {255, 435, 27, -1},  // the four steps of frame 1 stand
      {8, 0, 31, -1},      // the same shape as before still restarts
      {12, 0, 0, +1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.value));
    TuneFrame frame{};
    frame[7] = 0x3f;
    frame[8] = 0x10;
    frame[11] = 1000 & 0xff;
    frame[12] = 1000 >> 8;
    std::vector<TuneFrame> frames = {frame, frame};
    frames[0][13] = 8;
    frames[1][13] = c.value;
    load(frames);
    player->play_frame();
    ASSERT_EQ(player->envelope_count, 0u);
    ASSERT_EQ(player->envelope_pos, 31);
    player->play_frame();
    EXPECT_EQ(player->envelope_count, c.count);
    EXPECT_EQ(player->envelope_pos, c.pos);
    EXPECT_EQ(player->envelope_step, c.step);
  }
}

TEST_F(FramePlayer, TheFirstBufferOfATuneIsSilentFromTheFirstChipTickAndTheSecondSoundsFrameZero) {
  load(repeated(loud_a_frame(), 3));
  for (int frame = 0; frame < 3; ++frame) player->play_frame();
  expect_constant(2, 2, loud_a_word);  // the level in force when the tune is changed

  player->stop();
  load(repeated(loud_a_frame(), 3));
  player->play_frame();
  player->play_frame();
  // Only positions 0 to 11, which reach into words 0 and 1, keep the old level.
  EXPECT_NE(buffer_words(3)[1], 0u);
  expect_constant(3, 2, 0);
  expect_constant(4, 2, loud_a_word);
}

TEST_F(FramePlayer, AFreshPlayerStartsSilent) {
  load(repeated(loud_a_frame(), 2));
  player->play_frame();
  player->play_frame();
  expect_constant(0, 0, 0);
  expect_constant(1, 2, loud_a_word);
}

TEST_F(FramePlayer, NothingIsSubmittedAndTheChipStandsStillWhileStoppedOrFinished) {
  TuneFrame busy = loud_a_frame();
  busy[7] = 0;  // tones and noise on, so that the chip's counters move
  busy[0] = 77;
  busy[6] = 9;
  load(repeated(busy, 2));
  player->play_frame();
  const size_t before = device.written.size();
  const auto expect_standing_still = [&] {
    const uint32_t tone_count = player->tone_count[0];
    const uint32_t noise_shift = player->noise_shift;
    const uint32_t index = player->frame_index;
    for (int attempt = 0; attempt < 3; ++attempt) player->play_frame();
    EXPECT_EQ(device.written.size(), before);
    EXPECT_EQ(player->tone_count[0], tone_count);
    EXPECT_EQ(player->noise_shift, noise_shift);
    EXPECT_EQ(player->frame_index, index);
  };
  player->stop();
  expect_standing_still();

  player->stopped = false;
  player->finished = true;
  expect_standing_still();
}

TEST_F(FramePlayer, WaitsForRoomInTheRingWithoutHoldingTheFrameLock) {
  device.play_instantly = false;
  load(repeated(loud_a_frame(), 8));
  for (int frame = 0; frame < 5; ++frame) player->play_frame();
  bool lock_free_while_waiting = true;
  device.on_sleep = [&] {
    // The main thread's operations must get in while the device plays.
    if (player->frame_lock.try_lock()) {
      player->frame_lock.unlock();
    } else {
      lock_free_while_waiting = false;
    }
    if (device.sleeps == 2) device.play_one();
  };
  player->play_frame();
  EXPECT_EQ(device.sleeps, 2);
  EXPECT_EQ(device.written.size(), 6u);
  EXPECT_TRUE(lock_free_while_waiting);
}

// Notes each pause of the audio thread's loop, "sleep 1" or "wake 20" (a wait for
// a wake with its limit), and ends the loop after `max_pauses`.
struct PauseNotingDevice : FakeSoundDevice {
  struct Enough {};
  void sleep_ms(uint32_t ms) override { note("sleep " + std::to_string(ms)); }
  void wait_for_wake(uint32_t limit_ms) override { note("wake " + std::to_string(limit_ms)); }
  void note(std::string pause) {
    pauses.push_back(std::move(pause));
    if (pauses.size() == max_pauses) throw Enough{};
  }
  std::vector<std::string> pauses;
  size_t max_pauses = 0;
};

TEST(FramePlayerLoop, PausesAMillisecondAfterAFrameAndWaitsForAWakeWhenNothingPlays) {
  PauseNotingDevice device;
  auto player = std::make_unique<MusicPlayer>(device);
  const auto tune = tune_bytes("Title", "Credit", repeated(loud_a_frame(), 2));
  player->load_tune_data(tune.data());
  device.max_pauses = 4;
  EXPECT_THROW(MusicPlayer::audio_thread_loop(player.get()), PauseNotingDevice::Enough);
  EXPECT_EQ(device.pauses, (std::vector<std::string>{"sleep 1", "sleep 1", "wake 20", "wake 20"}));
  EXPECT_EQ(device.written.size(), 2u);
  EXPECT_TRUE(player->finished);

  player->load_tune_data(tune.data());
  player->stop();
  device.pauses.clear();
  device.max_pauses = 1;
  EXPECT_THROW(MusicPlayer::audio_thread_loop(player.get()), PauseNotingDevice::Enough);
  EXPECT_EQ(device.pauses, (std::vector<std::string>{"wake 20"}));
  EXPECT_EQ(device.written.size(), 2u);
}

TEST_F(FramePlayer, WordZeroEqualsWordOneInEveryBuffer) {
  // A busy tune: moving tone periods, noise, and the envelope on channel C.
  std::vector<TuneFrame> frames;
  for (uint8_t f = 0; f < 24; ++f) {
    TuneFrame frame{};
    frame[0] = static_cast<uint8_t>(20 + 13 * f);
    frame[2] = static_cast<uint8_t>(200 - 7 * f);
    frame[6] = f % 31;
    frame[7] = 0x30;
    frame[8] = static_cast<uint8_t>(f % 16);
    frame[9] = 12;
    frame[10] = 0x10;
    frame[11] = 40;
    frame[13] = f % 6 == 0 ? 10 : 255;
    frames.push_back(frame);
  }
  load(frames);
  while (!player->finished) player->play_frame();
  ASSERT_EQ(device.written.size(), frames.size());
  bool sounded = false;
  for (size_t buffer = 0; buffer < frames.size(); ++buffer) {
    const auto words = buffer_words(buffer);
    EXPECT_EQ(words[0], words[1]) << "buffer " << buffer;
    sounded = sounded || words[500] != 0;
  }
  EXPECT_TRUE(sounded);
}

}  // namespace
}  // namespace volmira
