#include "platform/sdl/sdl_sound_device.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace volmira {
namespace {

namespace fs = std::filesystem;

// SDL's disk driver writes the device stream to a file, unpaced with no delay;
// its stream starts with one device buffer of silence.
fs::path use_disk_audio(const char* name) {
  const fs::path file = fs::path(VOLMIRA_BINARY_DIR) / name;
  fs::remove(file);
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", "0", 1);
  return file;
}

TEST(SdlSoundDevice, PlaysTheBuffersInOrderAndMarksEachDone) {
  const fs::path file = use_disk_audio("sdl_sound_device_test.raw");
  constexpr size_t buffer_bytes = 3528;
  std::vector<std::vector<uint8_t>> bytes(3, std::vector<uint8_t>(buffer_bytes));
  for (size_t b = 0; b < bytes.size(); ++b) {
    for (size_t i = 0; i < buffer_bytes; ++i) bytes[b][i] = static_cast<uint8_t>(1 + b * 7 + i % 5);
  }
  std::vector<uint8_t> expected;
  for (const auto& buffer : bytes) expected.insert(expected.end(), buffer.begin(), buffer.end());

  {
    SdlSoundDevice device;
    ASSERT_TRUE(device.open_output());
    SoundBuffer headers[3];
    for (size_t b = 0; b < 3; ++b) {
      headers[b].data = bytes[b].data();
      headers[b].length = buffer_bytes;
      ASSERT_EQ(device.prepare(headers[b]), 0);
      ASSERT_EQ(device.write(headers[b]), 0);
    }
    for (int wait = 0; wait < 2000 && !headers[2].done; ++wait) device.sleep_ms(1);
    EXPECT_TRUE(headers[0].done);
    EXPECT_TRUE(headers[1].done);
    EXPECT_TRUE(headers[2].done);
    for (auto& header : headers) EXPECT_EQ(device.unprepare(header), 0);
  }
  SDL_Quit();

  std::ifstream in(file, std::ios::binary);
  const std::vector<uint8_t> stream{std::istreambuf_iterator<char>(in), {}};
  const auto found = std::search(stream.begin(), stream.end(), expected.begin(), expected.end());
  ASSERT_NE(found, stream.end()) << "the buffers are not in the stream back to back";
  EXPECT_TRUE(std::all_of(stream.begin(), found, [](uint8_t byte) { return byte == 0; }))
      << "something other than silence precedes the buffers";
}

TEST(SdlSoundDevice, MarksBuffersDoneInOrderAsTheDeviceConsumesThem) {
  use_disk_audio("sdl_sound_device_paced.raw");
  setenv("SDL_DISKAUDIODELAY", "5", 1);  // a few milliseconds per device period
  std::vector<uint8_t> bytes(3528, 1);
  SdlSoundDevice device;
  ASSERT_TRUE(device.open_output());
  SoundBuffer headers[3];
  for (auto& header : headers) {
    header.data = bytes.data();
    header.length = static_cast<uint32_t>(bytes.size());
    ASSERT_EQ(device.write(header), 0);
  }
  EXPECT_FALSE(headers[2].done) << "done before the device could have taken it";
  for (int wait = 0; wait < 2000 && !headers[2].done; ++wait) {
    device.sleep_ms(1);
    ASSERT_TRUE(!headers[1].done || headers[0].done);
    ASSERT_TRUE(!headers[2].done || headers[1].done);
  }
  EXPECT_TRUE(headers[2].done);
}

TEST(SdlSoundDevice, OpeningFailsCleanlyWithoutADevice) {
  setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  SdlSoundDevice device;
  EXPECT_FALSE(device.open_output());
  SDL_Quit();
}

TEST(SdlSoundDeviceDeathTest, FailReportsOnStderrAndExitsWithStatusOne) {
  // Without a display the message box fails at once instead of waiting for a click.
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  SdlSoundDevice device;
  EXPECT_EXIT(device.fail("waveOutPrepareHeader()", "shit!"), testing::ExitedWithCode(1),
              "shit!: waveOutPrepareHeader\\(\\)");
}

}  // namespace
}  // namespace volmira
