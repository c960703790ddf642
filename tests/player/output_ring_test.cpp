#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "sound/music_player.h"
#include "tests/support/fake_sound_device.h"

namespace volmira {
namespace {

struct OutputRing : testing::Test {
  FakeSoundDevice device;
  std::unique_ptr<MusicPlayer> player;

  void SetUp() override {
    device.play_instantly = false;
    player = std::make_unique<MusicPlayer>(device);
  }

  // Fills the frame's words with `mark` and submits it.
  void submit(uint32_t mark) {
    for (uint32_t word = 0; word < MusicPlayer::slot_bytes / 4; ++word) {
      player->frame_buffer[word] = mark;
    }
    player->frame_buffer[MusicPlayer::slot_bytes / 4] = 0xdeadbeef;  // beyond the frame
    player->submit_frame();
  }

  void submit_frames(int count) {
    for (int i = 0; i < count; ++i) submit(static_cast<uint32_t>(i));
  }

  static std::vector<uint8_t> frame_of(uint32_t mark) {
    std::vector<uint8_t> bytes(MusicPlayer::slot_bytes);
    for (size_t at = 0; at < bytes.size(); at += 4) std::memcpy(&bytes[at], &mark, 4);
    return bytes;
  }
};

TEST_F(OutputRing, OpensTheDeviceAtConstruction) {
  EXPECT_EQ(player->ring_size, 6u);
  EXPECT_EQ(player->frame_bytes, 3528u);
  EXPECT_EQ(player->ring_read, 0u);
  EXPECT_EQ(player->ring_write, 0u);
}

TEST(OutputRingOpening, AFailureToOpenIsFatal) {
  FakeSoundDevice device;
  device.open_result = false;
  try {
    MusicPlayer player(device);
    FAIL() << "constructed without a device";
  } catch (const FakeSoundDevice::Failure& failure) {
    EXPECT_STREQ(failure.what(), "waveOutOpen FAILED!");
    EXPECT_EQ(failure.caption, "bug...");
  }
}

TEST_F(OutputRing, QueuesTheFirstFiveFramesWithoutWaiting) {
  submit_frames(5);
  EXPECT_EQ(device.sleeps, 0);
  EXPECT_EQ(device.prepared, 5);
  EXPECT_EQ(player->ring_read, 0u);
  EXPECT_EQ(player->ring_write, 5u);
  ASSERT_EQ(device.written.size(), 5u);
  for (uint32_t i = 0; i < 5; ++i) {
    EXPECT_EQ(device.written[i], frame_of(i)) << "frame " << i;
    EXPECT_EQ(player->wave_headers[i].data, player->ring_storage[i]);
    EXPECT_EQ(player->wave_headers[i].length, 3528u);
  }
}

TEST_F(OutputRing, ASixthFrameWaitsUntilTheOldestHasPlayedAndGoesIntoTheLastSlot) {
  submit_frames(5);
  device.on_sleep = [this] {
    if (device.sleeps == 3) device.play_one();
  };
  submit(5);
  EXPECT_EQ(device.sleeps, 3);
  const std::vector<const SoundBuffer*> oldest(3, &player->wave_headers[0]);
  EXPECT_EQ(device.waited_for, oldest) << "each wait is for the oldest queued slot";
  EXPECT_EQ(device.unprepared, 1);
  EXPECT_EQ(player->ring_read, 1u);
  EXPECT_EQ(player->ring_write, 0u);
  EXPECT_EQ(device.written.back(), frame_of(5));
  EXPECT_EQ(player->wave_headers[5].data, player->ring_storage[5]);
}

TEST_F(OutputRing, ReclaimsStrictlyInRingOrder) {
  submit_frames(5);
  device.play_one();                    // slot 0
  player->wave_headers[2].done = true;  // slot 2 played before slot 1
  submit(5);
  EXPECT_EQ(device.unprepared, 1);
  EXPECT_EQ(player->ring_read, 1u);
  EXPECT_EQ(player->ring_write, 0u);
  EXPECT_EQ(device.sleeps, 0);
}

TEST_F(OutputRing, AnEmptyRingExaminesNoHeader) {
  for (auto& header : player->wave_headers) header.done = true;
  submit(0);
  EXPECT_EQ(device.unprepared, 0);
  EXPECT_EQ(player->ring_read, 0u);
  EXPECT_EQ(player->ring_write, 1u);
}

TEST_F(OutputRing, ResumesWithFiveFramesWithoutWaitingOnceEverythingHasPlayed) {
  submit_frames(5);
  for (int i = 0; i < 5; ++i) device.play_one();
  submit_frames(5);
  EXPECT_EQ(device.sleeps, 0);
  EXPECT_EQ(device.unprepared, 5);
  EXPECT_EQ(player->ring_read, 5u);
  EXPECT_EQ(player->ring_write, 4u);
}

TEST_F(OutputRing, BothIndicesWrapAfterTheLastSlot) {
  device.play_instantly = true;
  for (uint32_t frame = 0; frame < 14; ++frame) {
    submit(frame);
    EXPECT_EQ(player->ring_write, (frame + 1) % 6) << "after frame " << frame;
    EXPECT_EQ(player->ring_read, frame % 6) << "after frame " << frame;
  }
  EXPECT_EQ(device.sleeps, 0);
  ASSERT_EQ(device.written.size(), 14u);
  for (uint32_t frame = 0; frame < 14; ++frame) EXPECT_EQ(device.written[frame], frame_of(frame));
}

TEST_F(OutputRing, AFailingBufferCallEndsWithItsName) {
  struct Case {
    int FakeSoundDevice::*result;
    const char* text;
  };
  const Case cases[] = {
      {&FakeSoundDevice::prepare_result, "waveOutPrepareHeader()"},
      {&FakeSoundDevice::write_result, "waveOutWrite()"},
      {&FakeSoundDevice::unprepare_result, "waveOutUnprepareHeader()"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    FakeSoundDevice failing;
    failing.play_instantly = true;
    auto ring = std::make_unique<MusicPlayer>(failing);
    ring->submit_frame();  // queued and played: the next frame reclaims it
    failing.*c.result = 1;
    try {
      ring->submit_frame();
      ADD_FAILURE() << "went on after the failure";
    } catch (const FakeSoundDevice::Failure& failure) {
      EXPECT_STREQ(failure.what(), c.text);
      EXPECT_EQ(failure.caption, "shit!");
    }
  }
}

}  // namespace
}  // namespace volmira
