#include "platform/headless/headless_platform.h"

#include <gtest/gtest.h>

#include <atomic>

#include "platform/headless/headless_sound_device.h"
#include "tests/support/fake_sound_device.h"

namespace volmira {
namespace {

class HeadlessPlatformTest : public ::testing::Test {
 protected:
  Message next() {
    Message message;
    EXPECT_TRUE(platform.peek_message(message));
    return message;
  }
  bool empty() {
    Message message;
    return !platform.peek_message(message);
  }

  FakeSoundDevice sound;
  HeadlessPlatform platform{sound};
};

TEST_F(HeadlessPlatformTest, PaintFollowsAnInvalidationOnceAfterQueuedMessagesAndTheQuit) {
  EXPECT_TRUE(empty());
  platform.invalidate_window();
  platform.invalidate_window();
  platform.post_quit();
  platform.queue({MessageKind::key_down, 'K'});
  EXPECT_EQ(next().kind, MessageKind::key_down);
  EXPECT_EQ(next().kind, MessageKind::quit);
  EXPECT_EQ(next().kind, MessageKind::paint);
  EXPECT_TRUE(empty());
}

TEST_F(HeadlessPlatformTest, ScriptedMessagesWaitForTheirSleepInOrder) {
  platform.queue({MessageKind::close}, 2);
  platform.queue({MessageKind::key_down, 1}, 1);
  platform.queue({MessageKind::key_down, 2}, 1);
  EXPECT_TRUE(empty());
  platform.sleep_ms(1);
  EXPECT_EQ(next().first, 1u);
  EXPECT_EQ(next().first, 2u);
  EXPECT_TRUE(empty());
  platform.sleep_ms(1);
  EXPECT_EQ(next().kind, MessageKind::close);
}

TEST_F(HeadlessPlatformTest, VirtualClockMovesOnByTheTickAtEverySleep) {
  platform.set_clock(0xFFFFFFF0u);
  platform.tick_ms = 10;
  platform.sleep_ms(1);
  EXPECT_EQ(platform.time_ms(), 0xFFFFFFFAu);
  platform.sleep_ms(1);
  EXPECT_EQ(platform.time_ms(), 4u);
  EXPECT_EQ(platform.tick_count(), 4u);
  EXPECT_EQ(platform.sleeps, 2u);
}

TEST_F(HeadlessPlatformTest, MouseMessagesPutTheCursorAtTheirPointOnTheScreen) {
  ASSERT_TRUE(platform.create_window("w", {40, 30}, 286, 236));
  platform.queue({MessageKind::left_button_down, 0, pack_position(270, 60)});
  next();
  EXPECT_EQ(platform.cursor_position().x, 310);
  EXPECT_EQ(platform.cursor_position().y, 90);
  platform.move_window({0, 0});
  EXPECT_EQ(platform.client_to_screen({5, 6}).x, 5);
}

TEST_F(HeadlessPlatformTest, PresentKeepsWhatThePaintShowedAndBoxesAreRecorded) {
  const uint32_t pixels[6] = {1, 2, 3, 4, 5, 6};
  platform.present(pixels, 3, 2);
  EXPECT_EQ(platform.framebuffer, std::vector<uint32_t>(pixels, pixels + 6));
  platform.message_box("text", "caption");
  ASSERT_EQ(platform.boxes.size(), 1u);
  EXPECT_EQ(platform.boxes[0].text, "text");
  EXPECT_EQ(platform.boxes[0].caption, "caption");
  EXPECT_EQ(&platform.sound(), &sound);
}

TEST(HeadlessPlatformThreads, ThreadsStartThroughTheSoundDevice) {
  HeadlessSoundDevice device;
  HeadlessPlatform platform(device);
  static std::atomic<int> seen{0};
  static int argument = 41;
  platform.start_thread([](void* a) { seen = *static_cast<int*>(a) + 1; }, &argument);
  device.stop_threads();
  EXPECT_EQ(seen.load(), 42);
}

}  // namespace
}  // namespace volmira
