#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/app/app_fixture.h"

namespace volmira {
namespace {

class CountingPart : public ShowPart {
 public:
  explicit CountingPart(Application* app = nullptr) : app(app) {}
  void tick() override {
    ++ticks;
    if (app != nullptr && app->frame_due()) ++frames;
  }
  Application* app;
  int ticks = 0;
  int frames = 0;
};

class ApplicationTest : public ::testing::Test, public AppFixture {};

TEST_F(ApplicationTest, CreateWindowOpensTheTitledWindowCentred) {
  EXPECT_EQ(platform.window_title, "Volmira by KVR");
  EXPECT_EQ(app.width, 286);
  EXPECT_EQ(app.height, 236);
  EXPECT_EQ(platform.window_width, 286);
  EXPECT_EQ(platform.window_height, 236);
  EXPECT_EQ(platform.origin.x, (1024 - 286) / 2);
  EXPECT_EQ(platform.origin.y, (768 - 236) / 2);
  EXPECT_EQ(app.perf_frequency, platform.frequency);
}

TEST(ApplicationCentring, ScreensSmallerThanTheWindowRoundTowardMinusInfinity) {
  struct Case {
    Point screen;
    Point origin;
  };
  const Case cases[] = {{{800, 600}, {257, 182}},
                        {{287, 237}, {0, 0}},
                        {{285, 233}, {-1, -2}},
                        {{0, 0}, {-143, -118}}};
  for (const Case& c : cases) {
    FakeSoundDevice sound;
    HeadlessPlatform platform(sound);
    platform.screen = c.screen;
    Application app(platform);
    app.create_window("Volmira by KVR", 286, 236);
    EXPECT_EQ(platform.origin.x, c.origin.x) << c.screen.x;
    EXPECT_EQ(platform.origin.y, c.origin.y) << c.screen.y;
  }
}

TEST(ApplicationFailure, StartUpFailuresEndInTheirBoxWithStatusOne) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  FakeSoundDevice sound;
  HeadlessPlatform platform(sound);
  platform.frequency = 0;
  EXPECT_EXIT(Application{platform}, testing::ExitedWithCode(1), "^QPF failed!\n$");
  platform.frequency = 1000;
  platform.window_system_available = false;
  EXPECT_EXIT(Application(platform).create_window("Volmira by KVR", 286, 236),
              testing::ExitedWithCode(1), "^Window registration failed!\n$");
  platform.window_system_available = true;
  platform.window_creation_succeeds = false;
  EXPECT_EXIT(Application(platform).create_window("Volmira by KVR", 286, 236),
              testing::ExitedWithCode(1), "^Can't create the window!\n$");
}

HeadlessPlatform* box_platform = nullptr;

void report_box() {
  const HeadlessPlatform::Box& box = box_platform->boxes.at(0);
  std::fprintf(stderr, "box \"%s\" %zu\n", box.caption.c_str(), box.text.size());
}

TEST_F(ApplicationTest, FatalTextIsCutAt255AndShownCaptionedBugThenExitsWithOne) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string long_text(300, 'x');
  EXPECT_EXIT(
      {
        box_platform = &platform;
        std::atexit(report_box);
        app.fatal_error("%s%d", long_text.c_str(), 42);
      },
      // Spelled out: GoogleTest's own regular expressions on Windows have no {n}.
      testing::ExitedWithCode(1), "^" + std::string(255, 'x') + "\nbox \"bug...\" 255\n$");
  EXPECT_EXIT(app.fatal_error("%s %d!", "code", 7), testing::ExitedWithCode(1), "^code 7!\n$");
}

TEST_F(ApplicationTest, TheList128PartsAndRefusesThe129th) {
  std::vector<CountingPart> list(129);
  for (int i = 0; i < 128; ++i) EXPECT_TRUE(app.add_part(list[i])) << i;
  EXPECT_FALSE(app.add_part(list[128]));
  EXPECT_EQ(app.part_count, 128);
  app.run_parts();
  EXPECT_EQ(list[0].ticks, 1);
  EXPECT_EQ(list[127].ticks, 1);
  EXPECT_EQ(list[128].ticks, 0);
  EXPECT_FALSE(list[128].started);
}

TEST_F(ApplicationTest, RunPartsStartsEachPartAndSetsThePacingOriginBeforeItsFirstTick) {
  CountingPart first;
  app.add_part(first);
  platform.set_clock(5000);
  app.run_parts();
  EXPECT_TRUE(first.started);
  EXPECT_EQ(app.pacing_origin, 5000u);
  platform.set_clock(6000);
  app.run_parts();
  EXPECT_EQ(app.pacing_origin, 5000u);
  CountingPart late;
  app.add_part(late);
  app.run_parts();
  EXPECT_EQ(app.pacing_origin, 6000u);
  EXPECT_EQ(first.ticks, 3);
  EXPECT_EQ(late.ticks, 1);
}

TEST_F(ApplicationTest, FrameDueAfterSixMillisecondsAcrossTheClockWrap) {
  struct Case {
    uint32_t origin;
    uint32_t now;
    bool due;
  };
  const Case cases[] = {
      {1000, 1005, false},     {1000, 1006, true},
      {1000, 1000, false},     {1000, 900000, true},
      {0xFFFFFFFEu, 3, false}, {0xFFFFFFFEu, 4, true},
      {0xFFFFFFFAu, 0, true},  {0xFFFFFFFCu, 0xFFFFFFFFu, false},
  };
  for (const Case& c : cases) {
    app.pacing_origin = c.origin;
    platform.set_clock(c.now);
    EXPECT_EQ(app.frame_due(), c.due) << c.origin << " " << c.now;
    EXPECT_EQ(app.pacing_origin, c.due ? c.now : c.origin);
  }
}

// A clock that moves on by one millisecond at every reading.
class CreepingClock : public HeadlessPlatform {
 public:
  using HeadlessPlatform::HeadlessPlatform;
  uint32_t time_ms() override {
    const uint32_t now = HeadlessPlatform::time_ms();
    advance(1);
    return now;
  }
};

TEST(ApplicationPacing, GrantedFrameRestartsFromAFreshReadingAndDropsTheExcess) {
  FakeSoundDevice sound;
  CreepingClock platform(sound);
  Application app(platform);
  app.pacing_origin = 100;
  platform.set_clock(110);
  EXPECT_TRUE(app.frame_due());
  EXPECT_EQ(app.pacing_origin, 111u);
  platform.set_clock(116);
  EXPECT_FALSE(app.frame_due());
  EXPECT_EQ(app.pacing_origin, 111u);
}

TEST_F(ApplicationTest, PauseLastsUntilTheNextFrameIsDueAcrossTheClockWrap) {
  struct Case {
    uint32_t origin;
    uint32_t now;
    uint32_t pause;
  };
  const Case cases[] = {
      {1000, 1000, 6},     {1000, 1001, 5},     {1000, 1005, 1},
      {1000, 1006, 0},     {1000, 900000, 0},   {0xFFFFFFFEu, 0xFFFFFFFEu, 6},
      {0xFFFFFFFEu, 2, 2}, {0xFFFFFFFCu, 2, 0},
  };
  CountingPart part;
  app.add_part(part);
  for (const Case& c : cases) {
    app.pacing_origin = c.origin;
    platform.set_clock(c.now);
    EXPECT_EQ(app.ms_until_frame_due(), c.pause) << c.origin << " " << c.now;
  }
}

TEST_F(ApplicationTest, WithoutPartsThePauseIsOneFrameInterval) {
  platform.set_clock(900000);
  EXPECT_EQ(app.ms_until_frame_due(), Application::frame_interval_ms);
}

// Notes the timeout of every pause, which moves the clock on by one tick as ever.
class PauseRecorder : public HeadlessPlatform {
 public:
  using HeadlessPlatform::HeadlessPlatform;
  void wait_for_message(uint32_t timeout_ms) override {
    timeouts.push_back(timeout_ms);
    HeadlessPlatform::wait_for_message(timeout_ms);
  }
  std::vector<uint32_t> timeouts;
};

TEST(ApplicationLoop, EachPauseAsksToWaitUntilTheNextFrameIsDue) {
  FakeSoundDevice sound;
  PauseRecorder platform(sound);
  Application app(platform);
  app.create_window("Volmira by KVR", 286, 236);
  CountingPart part(&app);
  app.add_part(part);
  platform.tick_ms = 4;
  platform.queue({MessageKind::close}, 7);
  app.run_message_loop();
  // Ticks at 0, 4, 8, ...: frames at 8, 16 and 24; each pause lasts at most
  // until the next frame is due.
  EXPECT_EQ(platform.timeouts, (std::vector<uint32_t>{6, 2, 6, 2, 6, 2, 6}));
  EXPECT_EQ(part.frames, 3);
  EXPECT_EQ(platform.sleeps, 7u);
}

TEST_F(ApplicationTest, LoopIdlesUntilTheQuitMessageAndRepaintsEveryIdleTick) {
  CountingPart part(&app);
  app.add_part(part);
  platform.tick_ms = 3;
  platform.queue({MessageKind::other}, 2);
  platform.queue({MessageKind::key_down, 'Q'}, 2);
  platform.queue({MessageKind::close}, 10);
  app.run_message_loop();
  EXPECT_EQ(platform.sleeps, 10u);
  EXPECT_EQ(part.ticks, 10);
  // Ticks 3 ms apart: the first frame is due 6 ms after the part started.
  EXPECT_EQ(part.frames, 4);
  // The paint of the last idle tick follows the close and its quit message.
  EXPECT_EQ(platform.paints, 9u);
  EXPECT_TRUE(platform.invalidated);
  EXPECT_EQ(platform.framebuffer, app.skin_framebuffer.pixels);
}

}  // namespace
}  // namespace volmira
