#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "platform/sdl/sdl_sound_device.h"

namespace volmira {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// SDL's disk driver, paced at a few milliseconds per device period: its thread
// takes the buffers while this one waits for them.
class SdlSoundDeviceWait : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path file = fs::path(VOLMIRA_BINARY_DIR) / "sdl_sound_device_wait.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "5", 1);
    ASSERT_TRUE(device.open_output());
    for (auto& header : headers) {
      header.data = bytes.data();
      header.length = static_cast<uint32_t>(bytes.size());
    }
  }
  void TearDown() override { SDL_Quit(); }

  // Milliseconds the wait lasted.
  static double wait_ms(SdlSoundDevice& device, SoundBuffer& buffer, uint32_t limit_ms) {
    const Clock::time_point start = Clock::now();
    device.wait_until_played(buffer, limit_ms);
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  }

  std::vector<uint8_t> bytes = std::vector<uint8_t>(3528, 1);
  SoundBuffer headers[5];
  SdlSoundDevice device;
};

TEST_F(SdlSoundDeviceWait, EndsAsSoonAsTheBufferHasPlayedInOrder) {
  for (auto& header : headers) ASSERT_EQ(device.write(header), 0);
  for (auto& header : headers) {
    const double waited = wait_ms(device, header, 10000);
    EXPECT_TRUE(header.done);
    EXPECT_LT(waited, 5000.0);
  }
}

TEST_F(SdlSoundDeviceWait, LastsAtMostItsLimitWhenTheBufferIsNotPlayed) {
  const double waited = wait_ms(device, headers[0], 30);  // never written
  EXPECT_FALSE(headers[0].done);
  EXPECT_GE(waited, 30.0);
  EXPECT_LT(waited, 5000.0);
}

TEST_F(SdlSoundDeviceWait, AWaitForAWakeEndsAtTheWakeOrItsLimit) {
  Clock::time_point start = Clock::now();
  device.wait_for_wake(30);
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(30));

  device.wake();  // before the wait: it still counts
  start = Clock::now();
  device.wait_for_wake(10000);
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(5000));

  std::thread waker([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    device.wake();
  });
  start = Clock::now();
  device.wait_for_wake(10000);
  waker.join();
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(5000));
}

}  // namespace
}  // namespace volmira
