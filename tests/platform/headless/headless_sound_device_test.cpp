#include "platform/headless/headless_sound_device.h"

#include <gtest/gtest.h>

#include <array>

namespace volmira {
namespace {

// Three distinct buffers of four bytes each.
struct Buffers {
  std::array<std::array<uint8_t, 4>, 3> bytes{{{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}}};
  std::array<SoundBuffer, 3> headers;

  Buffers() {
    for (size_t i = 0; i < headers.size(); ++i) {
      headers[i].data = bytes[i].data();
      headers[i].length = static_cast<uint32_t>(bytes[i].size());
    }
  }
};

TEST(HeadlessSoundDevice, RecordsEveryBufferInOrderAndPlaysInstantly) {
  HeadlessSoundDevice device;
  Buffers buffers;
  ASSERT_TRUE(device.open_output());
  for (int i : {0, 2, 1}) {
    ASSERT_EQ(device.prepare(buffers.headers[i]), 0);
    ASSERT_EQ(device.write(buffers.headers[i]), 0);
    EXPECT_TRUE(buffers.headers[i].done);
  }
  EXPECT_EQ(device.buffers_written(), 3u);
  EXPECT_EQ(device.recording(), (std::vector<uint8_t>{1, 2, 3, 4, 9, 10, 11, 12, 5, 6, 7, 8}));
  EXPECT_EQ(device.take_recording().size(), 12u);
  EXPECT_TRUE(device.recording().empty());
}

TEST(HeadlessSoundDevice, OnAClockPlaysOneBufferPerTwentyMillisecondsInOrder) {
  VirtualClock clock;
  HeadlessSoundDevice device(clock);
  Buffers buffers;
  for (auto& header : buffers.headers) ASSERT_EQ(device.write(header), 0);

  struct Step {
    uint32_t advance_ms;
    std::array<bool, 3> done;
  };
  const Step steps[] = {
      {0, {false, false, false}}, {19, {false, false, false}}, {1, {true, false, false}},
      {19, {true, false, false}}, {1, {true, true, false}},    {20, {true, true, true}},
  };
  for (const Step& step : steps) {
    clock.advance(step.advance_ms);
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(buffers.headers[i].done, step.done[i])
          << "buffer " << i << " at " << clock.now_ms();
    }
  }
}

TEST(HeadlessSoundDevice, OnAClockABufferWrittenToAnIdleDevicePlaysFromItsWriting) {
  VirtualClock clock;
  HeadlessSoundDevice device(clock);
  Buffers buffers;
  ASSERT_EQ(device.write(buffers.headers[0]), 0);
  clock.advance(50);  // the device has run dry 30 ms ago
  ASSERT_EQ(device.write(buffers.headers[1]), 0);
  clock.advance(19);
  EXPECT_FALSE(buffers.headers[1].done);
  clock.advance(1);
  EXPECT_TRUE(buffers.headers[1].done);
}

TEST(HeadlessSoundDeviceDeathTest, FailReportsOnStderrAndExitsWithStatusOne) {
  HeadlessSoundDevice device;
  EXPECT_EXIT(device.fail("waveOutWrite()", "shit!"), testing::ExitedWithCode(1),
              "shit!: waveOutWrite\\(\\)");
}

}  // namespace
}  // namespace volmira
