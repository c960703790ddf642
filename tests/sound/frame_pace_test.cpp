#include "sound/frame_pace.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace volmira {
namespace {

ChipSetup setup_of(uint32_t clock, uint32_t frames, uint32_t seconds = 1) {
  ChipSetup setup;
  setup.clock_hz = clock;
  setup.rate = {frames, seconds};
  return setup;
}

// The disk's own tunes keep the pace they were always played at.
TEST(FramePace, TheDisksClockAndRateGiveItsTunesPace) {
  FramePace pace;
  pace.start(setup_of(1774400, 50));
  for (int frame = 0; frame < 3; ++frame) {
    pace.begin_frame();
    EXPECT_EQ(pace.samples, 882u);
    EXPECT_EQ(pace.ticks, 4435u);
    EXPECT_EQ(pace.position_of_tick(1), 12u);
    EXPECT_EQ(pace.position_of_tick(4435), 56443u);
    EXPECT_EQ(pace.tick_at_cycle(at_frame_end), 4435u);
    pace.end_frame();
  }
}

struct PaceCase {
  uint32_t clock, frames, seconds;
};

// Over a whole number of seconds the frames last exactly their samples and the
// chip runs exactly clock / 8 ticks a second, whatever the clock and rate.
TEST(FramePace, FramesAndTicksAddUpExactlyOverWholeSeconds) {
  const PaceCase cases[] = {{1000000, 50, 1},  {2000000, 60, 1},   {1773400, 56, 1},
                            {1000000, 200, 1}, {1750000, 48, 1},   {1773450, 351, 7},
                            {100000, 10, 1},   {10000000, 1000, 1}};
  for (const PaceCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.clock << " Hz, " << c.frames << "/" << c.seconds);
    FramePace pace;
    pace.start(setup_of(c.clock, c.frames, c.seconds));
    const uint64_t seconds = 3 * uint64_t{c.seconds};
    uint64_t samples = 0, ticks = 0;
    for (uint64_t frame = 0; frame < 3 * uint64_t{c.frames}; ++frame) {
      pace.begin_frame();
      ASSERT_LE(pace.position_of_tick(pace.ticks), 64 * pace.samples - 1);
      ASSERT_GE(pace.position_of_tick(1), 0u);
      samples += pace.samples;
      ticks += pace.ticks;
      pace.end_frame();
    }
    EXPECT_EQ(samples, 44100 * seconds);
    const uint64_t exact_ticks = uint64_t{c.clock} * seconds / 8;
    EXPECT_LE(ticks, exact_ticks);
    EXPECT_GE(ticks + 1, exact_ticks);
  }
}

// A write at a clock cycle of the frame runs the ticks up to that cycle: at 1 MHz
// and 50 Hz a frame is 20000 cycles and 2500 ticks, one tick every 8 cycles.
TEST(FramePace, AWriteAtACycleRunsTheTicksUpToIt) {
  FramePace pace;
  pace.start(setup_of(1000000, 50));
  pace.begin_frame();
  EXPECT_EQ(pace.ticks, 2500u);
  EXPECT_EQ(pace.tick_at_cycle(0), 0u);
  EXPECT_EQ(pace.tick_at_cycle(7), 0u);
  EXPECT_EQ(pace.tick_at_cycle(8), 1u);
  EXPECT_EQ(pace.tick_at_cycle(10000), 1250u);
  EXPECT_EQ(pace.tick_at_cycle(19999), 2499u);
  EXPECT_EQ(pace.tick_at_cycle(20000), 2500u);
  EXPECT_EQ(pace.tick_at_cycle(at_frame_end), 2500u);
  // Tick 1250 lies half way through the frame's 882 samples.
  EXPECT_NEAR(pace.position_of_tick(1250), 441 * 64, 1);
}

TEST(ChipSetupRange, EachLimitIsPlayedAndOnePastItIsRefused) {
  EXPECT_EQ(chip_setup_problem(setup_of(100000, 10)), nullptr);
  EXPECT_EQ(chip_setup_problem(setup_of(10000000, 1000)), nullptr);
  EXPECT_STREQ(chip_setup_problem(setup_of(99999, 50)),
               "chip clock below 100 kHz, the slowest played");
  EXPECT_STREQ(chip_setup_problem(setup_of(10000001, 50)),
               "chip clock above 10 MHz, the fastest played");
  EXPECT_STREQ(chip_setup_problem(setup_of(1000000, 9)),
               "frame rate below 10 Hz, the slowest played");
  EXPECT_STREQ(chip_setup_problem(setup_of(1000000, 1001)),
               "frame rate above 1000 Hz, the fastest played");
  EXPECT_STREQ(chip_setup_problem(setup_of(1000000, 99, 10)),
               "frame rate below 10 Hz, the slowest played");
  EXPECT_NE(chip_setup_problem(setup_of(1000000, 50, 0)), nullptr);
}

}  // namespace
}  // namespace volmira
