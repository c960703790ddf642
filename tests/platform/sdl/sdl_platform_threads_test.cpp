#include "platform/sdl/sdl_platform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <thread>
#include <vector>

#include "tests/support/fake_sound_device.h"

namespace volmira {

// Beside Message, where the comparisons of its vectors look for them.
static bool operator==(const Message& a, const Message& b) {
  return a.kind == b.kind && a.first == b.first && a.second == b.second;
}

static void PrintTo(const Message& message, std::ostream* out) {
  *out << "{kind " << static_cast<int>(message.kind) << ", " << message.first << ", "
       << static_cast<int32_t>(message.second) << "}";
}

namespace {

// The media controls answer on the bus's thread from the start, before the disk's
// window exists and while SDL, on the main thread, sets up its video and events.
class SdlPlatformBeforeWindow : public ::testing::Test {
 protected:
  void SetUp() override { setenv("SDL_VIDEODRIVER", "dummy", 1); }
  void TearDown() override { SDL_Quit(); }

  bool open_window() {
    return platform.register_window_class("Volmira by KVR") &&
           platform.create_window("Volmira by KVR", {0, 0}, 286, 236);
  }

  // The keys and seeks the loop reads now, in order; the window's own messages
  // are passed over.
  std::vector<Message> remote_messages() {
    std::vector<Message> read;
    Message message;
    while (platform.peek_message(message)) {
      if (message.kind == MessageKind::key_down || message.kind == MessageKind::seek) {
        read.push_back(message);
      }
    }
    return read;
  }

  FakeSoundDevice sound;
  SdlPlatform platform{sound};
};

// SDL has no event queue yet: what is sent waits for the window, none is lost, and
// all of it is read ahead of what is sent once the window exists.
TEST_F(SdlPlatformBeforeWindow, RequestsSentBeforeTheWindowAreReadOnceItExistsInOrder) {
  std::thread([this] {
    platform.press_key(key_media_next);
    platform.raise_window();
    platform.seek(seek_by, -5000);
  }).join();
  ASSERT_TRUE(open_window());
  std::thread([this] { platform.press_key(key_space); }).join();
  EXPECT_EQ(remote_messages(), (std::vector<Message>{
                                   {MessageKind::key_down, key_media_next, 0},
                                   {MessageKind::seek, seek_by, static_cast<uint32_t>(-5000)},
                                   {MessageKind::key_down, key_space, 0},
                               }));
}

}  // namespace
}  // namespace volmira
