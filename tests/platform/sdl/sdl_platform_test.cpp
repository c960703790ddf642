#include "platform/sdl/sdl_platform.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "tests/support/fake_sound_device.h"

namespace volmira {
namespace {

// The loop's pause on SDL's dummy video driver, asked for by name so that the
// window is allowed: it has no display to wait on, and SDL polls it instead.
class SdlPlatformPause : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_TRUE(platform.register_window_class("Volmira by KVR"));
    ASSERT_TRUE(platform.create_window("Volmira by KVR", {0, 0}, 286, 236));
    Message message;
    while (platform.peek_message(message)) {
    }
  }
  void TearDown() override { SDL_Quit(); }

  // Milliseconds the pause lasted.
  uint32_t pause(uint32_t timeout_ms) {
    const uint32_t start = SDL_GetTicks();
    platform.wait_for_message(timeout_ms);
    return SDL_GetTicks() - start;
  }

  // Milliseconds a long pause lasted while another thread sent something 20 ms in.
  template <typename Send>
  uint32_t pause_until_sent(Send send) {
    std::thread sender([&send] {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      send();
    });
    const uint32_t paused = pause(5000);
    sender.join();
    return paused;
  }

  FakeSoundDevice sound;
  SdlPlatform platform{sound};
};

TEST_F(SdlPlatformPause, LastsItsTimeoutWhenNothingIsDue) {
  const uint32_t paused = pause(40);
  EXPECT_GE(paused, 40u);
  EXPECT_LT(paused, 2000u);
}

TEST_F(SdlPlatformPause, EndsAtOnceWhenAQuitIsPosted) {
  platform.post_quit();
  EXPECT_LT(pause(5000), 2000u);
  Message message;
  ASSERT_TRUE(platform.peek_message(message));
  EXPECT_EQ(message.kind, MessageKind::quit);
}

TEST_F(SdlPlatformPause, EndsWhenAnEventArrives) {
  const uint32_t paused = pause_until_sent([] {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&event);
  });
  EXPECT_LT(paused, 2000u);
  Message message;
  ASSERT_TRUE(platform.peek_message(message));
  EXPECT_EQ(message.kind, MessageKind::key_down);
  EXPECT_EQ(message.first, key_escape);
}

// The media controls' requests come from the bus's thread: a key arrives as that
// key's message, ending the pause, and a raise is done without a message.
TEST_F(SdlPlatformPause, TakesTheMediaControlsKeysFromAnotherThread) {
  const uint32_t paused = pause_until_sent([this] {
    platform.raise_window();
    platform.press_key(key_media_next);
  });
  EXPECT_LT(paused, 2000u);
  Message message;
  ASSERT_TRUE(platform.peek_message(message));
  EXPECT_EQ(message.kind, MessageKind::key_down);
  EXPECT_EQ(message.first, key_media_next);
  EXPECT_FALSE(platform.peek_message(message));
}

// The pause has ended on its timeout when a key comes from another thread: the next
// peek reads it. SDL's own poll would stop at the mark its wait left in the queue,
// ahead of the key, and hand the key over a turn of the loop later.
TEST_F(SdlPlatformPause, AKeySentAfterThePauseEndedIsReadAtTheNextPeek) {
  pause(1);
  std::thread([this] { platform.press_key(key_media_next); }).join();
  Message message;
  ASSERT_TRUE(platform.peek_message(message));
  EXPECT_EQ(message.kind, MessageKind::key_down);
  EXPECT_EQ(message.first, key_media_next);
  EXPECT_FALSE(platform.peek_message(message));
}

// Paints are held to the display's refresh (60 Hz where the driver gives none):
// after one paint, the wait for the next requested one ends when it may come.
TEST_F(SdlPlatformPause, EndsWhenTheRequestedPaintFallsDue) {
  Message message;
  platform.invalidate_window();
  // Read before each peek, as the platform stamps the paint it hands out inside it:
  // never later than the stamp, however long this thread is held up in between.
  uint32_t painted = SDL_GetTicks();
  while (!platform.peek_message(message)) {
    platform.wait_for_message(1000);
    painted = SDL_GetTicks();
  }
  ASSERT_EQ(message.kind, MessageKind::paint);
  platform.invalidate_window();
  platform.wait_for_message(5000);
  const uint32_t waited = SDL_GetTicks() - painted;
  EXPECT_GE(waited, 1000u / 60);
  EXPECT_LT(waited, 2000u);
  ASSERT_TRUE(platform.peek_message(message));
  EXPECT_EQ(message.kind, MessageKind::paint);
}

}  // namespace
}  // namespace volmira

namespace volmira {
namespace {

void push_drop_event(uint32_t type, const char* file = nullptr) {
  SDL_Event event{};
  event.type = type;
  event.drop.file = file ? SDL_strdup(file) : nullptr;
  SDL_PushEvent(&event);
}

// SDL hands a drop over as a begin, a file at a time and an end: the application
// gets one message at the end, and the files once.
TEST_F(SdlPlatformPause, ADropOfFilesIsOneMessageAndItsPathsAreHandedOverOnce) {
  push_drop_event(SDL_DROPBEGIN);
  push_drop_event(SDL_DROPFILE, "/tunes/a.ym");
  push_drop_event(SDL_DROPFILE, "/tunes/b folder");
  push_drop_event(SDL_DROPCOMPLETE);
  push_drop_event(SDL_DROPBEGIN);
  push_drop_event(SDL_DROPTEXT, "not a file");
  push_drop_event(SDL_DROPCOMPLETE);
  Message message;
  ASSERT_TRUE(platform.peek_message(message));
  EXPECT_EQ(message.kind, MessageKind::files_dropped);
  EXPECT_EQ(platform.take_dropped_paths(),
            (std::vector<std::string>{"/tunes/a.ym", "/tunes/b folder"}));
  EXPECT_TRUE(platform.take_dropped_paths().empty());
  while (platform.peek_message(message)) EXPECT_NE(message.kind, MessageKind::files_dropped);
}

// Files a second launch handed to the bus's thread go from that thread to the taker
// of hand-overs, in their order, once the disk has given one; its answer is theirs.
TEST_F(SdlPlatformPause, FilesHandedOverFromAnotherThreadWaitForTheTaker) {
  struct Taker : HandOverTaker {
    HandOverAnswer hand_over(const std::vector<std::string>& paths, uint64_t launch) override {
      taken = paths;
      taken_launch = launch;
      taken_on = std::this_thread::get_id();
      return {false, {"a message"}};
    }
    std::vector<std::string> taken;
    uint64_t taken_launch = 0;
    std::thread::id taken_on;
  } taker;
  const std::vector<std::string> files{"/tunes/b.psg", "/tunes/a folder", "/tunes/b.psg"};
  HandOverAnswer answer;
  std::thread bus([&] { answer = platform.open_files(files, 42); });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const std::thread::id bus_id = bus.get_id();
  platform.take_hand_overs(taker);
  bus.join();
  EXPECT_EQ(taker.taken, files);
  EXPECT_EQ(taker.taken_on, bus_id);
  EXPECT_EQ(taker.taken_launch, 42u);
  EXPECT_FALSE(answer.playable);
  EXPECT_EQ(answer.messages, (std::vector<std::string>{"a message"}));
  Message message;
  EXPECT_FALSE(platform.peek_message(message)) << "no drop comes of it";
}

}  // namespace
}  // namespace volmira
