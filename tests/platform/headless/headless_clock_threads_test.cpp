#include <gtest/gtest.h>

#include <vector>

#include "platform/headless/headless_sound_device.h"

namespace volmira {
namespace {

// A participant that notes the virtual time at each of its steps and sleeps
// `step_ms` between them, as the audio thread does.
struct Stepper {
  HeadlessSoundDevice& device;
  VirtualClock& clock;
  uint32_t step_ms;
  std::vector<uint64_t> seen;  // read by the driver between advances, without a lock

  static void run(void* self) {
    auto& stepper = *static_cast<Stepper*>(self);
    for (;;) {
      stepper.seen.push_back(stepper.clock.now_ms());
      stepper.device.sleep_ms(stepper.step_ms);
    }
  }
};

TEST(HeadlessClockThreads, ADeviceThreadRunsInLockStepWithTheClock) {
  VirtualClock clock;
  HeadlessSoundDevice device(clock);
  Stepper stepper{device, clock, 3, {}};
  device.start_thread(Stepper::run, &stepper);

  clock.advance(0);  // lets the thread reach its first sleep
  EXPECT_EQ(stepper.seen, (std::vector<uint64_t>{0}));
  clock.advance(2);
  EXPECT_EQ(stepper.seen, (std::vector<uint64_t>{0}));
  clock.advance(1);
  EXPECT_EQ(stepper.seen, (std::vector<uint64_t>{0, 3}));
  clock.advance(7);
  EXPECT_EQ(stepper.seen, (std::vector<uint64_t>{0, 3, 6, 9}));

  device.stop_threads();
  EXPECT_EQ(stepper.seen.size(), 4u);
}

TEST(HeadlessClockThreads, BuffersWrittenByTheThreadPlayByTheClock) {
  VirtualClock clock;
  HeadlessSoundDevice device(clock);
  struct Writer {
    HeadlessSoundDevice& device;
    uint8_t bytes[2] = {7, 8};
    SoundBuffer buffer;
    static void run(void* self) {
      auto& writer = *static_cast<Writer*>(self);
      writer.buffer.data = writer.bytes;
      writer.buffer.length = 2;
      writer.device.write(writer.buffer);
      for (;;) writer.device.sleep_ms(1);
    }
  } writer{device, {7, 8}, {}};
  device.start_thread(Writer::run, &writer);

  clock.advance(19);
  EXPECT_FALSE(writer.buffer.done);
  clock.advance(1);
  EXPECT_TRUE(writer.buffer.done);
  EXPECT_EQ(device.recording(), (std::vector<uint8_t>{7, 8}));
  device.stop_threads();
}

}  // namespace
}  // namespace volmira
