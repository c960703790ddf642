/*
 * Checks the player's synthesis on its own, with expected numbers written out instead of a second
 * implementation. The fixture puts the player at the start of an empty frame with chosen levels,
 * then drives render_to directly, without tunes or register writes. A level holds from the current
 * position until the next change, so each change renders up to its position first, and a last
 * render to flush_position completes the frame before samples are read. The remaining tests
 * compare the step table and the stereo and mono level tables with fixed values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "sound/music_player.h"
#include "tests/support/fake_sound_device.h"

namespace volmira {
namespace {

constexpr uint32_t flush_position = 56576;  // the end-of-frame flush
constexpr int frame_samples = 882;

// The 32 entries of a level table at pan 255.
constexpr int32_t full_pan_levels[32] = {
    0,   0,   29,   56,   80,   98,   122,  150,  189,  234,  283,  319,  380,  459,  537,  613,
    728, 873, 1027, 1174, 1394, 1671, 1945, 2230, 2656, 3191, 3724, 4258, 5056, 6031, 7019, 8000};

class SynthesisTest : public ::testing::Test {
 protected:
  FakeSoundDevice device;
  std::unique_ptr<MusicPlayer> player = std::make_unique<MusicPlayer>(device);

  // A fresh frame, as the frame player starts one, at the given levels.
  void start_frame(int32_t left, int32_t right) {
    // Cleared in full, because one test runs several cases through the same player and would
    // otherwise see the samples of the case before.
    std::fill(std::begin(player->frame_buffer), std::end(player->frame_buffer), 0u);
    player->position = 0;
    player->next_left = player->next_right = player->open_left = player->open_right = 0;
    player->level_left = left;
    player->level_right = right;
  }
  // The render must come first: it uses the old level for everything up to this position.
  void change_level_at(uint32_t position, int32_t level) {
    player->render_to(position);
    player->level_left = level;
    player->level_right = level;
  }
  // The left side is the low half of a word. Levels here go up to 24000, so no sign has to be
  // extended.
  uint32_t left(int sample) const { return player->frame_buffer[sample] & 0xffff; }
  uint32_t right(int sample) const { return player->frame_buffer[sample] >> 16; }
};

TEST_F(SynthesisTest, StepTableHoldsTheKernelsRunningSums) {
  struct Entry {
    int index;
    int32_t value;
  };
  // Entries mirrored about 64 add up to 65535, such as 31750 + 33785 and 52 + 65483: the kernel is
  // symmetric, and truncating both sums loses one.
  const Entry entries[] = {{0, 0},      {1, 52},     {2, 105},     {63, 31750},
                           {64, 32768}, {65, 33785}, {126, 65430}, {127, 65483}};
  for (const Entry& entry : entries) {
    EXPECT_EQ(player->step_table[entry.index], entry.value) << "entry " << entry.index;
  }
  // A falling entry would give some positions a negative weight.
  EXPECT_TRUE(std::is_sorted(std::begin(player->step_table), std::end(player->step_table)));
}

TEST_F(SynthesisTest, StereoTablesPanChannelsLeftRightAndCentre) {
  // Pans 255, 85 and 170 of 8000, truncated: 8000 * 85 / 255 = 2666 and 8000 * 170 / 255 = 5333.
  // One side then sums to 8000 + 2666 + 5333 = 15999.
  const int32_t last_entries[6] = {8000, 2666, 2666, 8000, 5333, 5333};
  for (int table = 0; table < 6; ++table) {
    EXPECT_EQ(player->level_tables[table][0], 0) << "table " << table;
    EXPECT_EQ(player->level_tables[table][1], 0) << "table " << table;
    EXPECT_EQ(player->level_tables[table][31], last_entries[table]) << "table " << table;
  }
  for (int table : {0, 3}) {  // A left and B right are at full pan
    EXPECT_TRUE(std::equal(std::begin(full_pan_levels), std::end(full_pan_levels),
                           player->level_tables[table]))
        << "table " << table;
  }
  const int32_t max_left =
      player->level_tables[0][31] + player->level_tables[2][31] + player->level_tables[4][31];
  const int32_t max_right =
      player->level_tables[1][31] + player->level_tables[3][31] + player->level_tables[5][31];
  EXPECT_EQ(max_left, 15999);
  EXPECT_EQ(max_right, 15999);
}

TEST_F(SynthesisTest, MonoTablesAreAllAtFullPan) {
  player->use_mono();
  int32_t max_side = 0;
  for (int table = 0; table < 6; ++table) {
    EXPECT_TRUE(std::equal(std::begin(full_pan_levels), std::end(full_pan_levels),
                           player->level_tables[table]))
        << "table " << table;
    // Even tables are the left side of the three channels.
    if (table % 2 == 0) max_side += player->level_tables[table][31];
  }
  EXPECT_EQ(max_side, 24000);
}

TEST_F(SynthesisTest, MonoThenStereoRestoresTheConstructedTables) {
  int32_t constructed[6][32];
  std::memcpy(constructed, player->level_tables, sizeof constructed);
  player->use_mono();
  // Without this check the test would also pass if use_mono changed nothing.
  ASSERT_NE(std::memcmp(constructed, player->level_tables, sizeof constructed), 0);
  player->use_stereo();
  EXPECT_EQ(std::memcmp(constructed, player->level_tables, sizeof constructed), 0);
}

TEST_F(SynthesisTest, HeldLevelGivesExactlyThatLevelOnEachSide) {
  // Very unequal levels, so that anything spilling from one half of the word into the other would
  // show.
  start_frame(15999, 7);
  player->render_to(flush_position);
  // Half the kernel's weight, truncated: 7999 on the left and 3 on the right.
  EXPECT_EQ(left(0), 15999u / 2);  // sample 0 lacks the previous frame's half
  EXPECT_EQ(right(0), 7u / 2);
  for (int sample = 1; sample < frame_samples; ++sample) {
    ASSERT_EQ(left(sample), 15999u) << "sample " << sample;
    ASSERT_EQ(right(sample), 7u) << "sample " << sample;
  }
  EXPECT_EQ(player->position, flush_position);
}

// Splitting a held level into many renders at every phase must telescope to the
// same samples as one render: the partial sums add up to whole steps.
TEST_F(SynthesisTest, RendersAtAnyPhaseSumToTheSameHeldLevel) {
  start_frame(24000, 24000);
  // 37 is odd, so the positions pass through all 64 phases of a period, and it is below 64, so
  // renders both within a period and across a boundary occur.
  for (uint32_t position = 1; position < flush_position; position += 37)
    player->render_to(position);
  player->render_to(flush_position);
  for (int sample = 1; sample < frame_samples; ++sample) {
    ASSERT_EQ(player->frame_buffer[sample], 24000u * 65536 + 24000) << "sample " << sample;
  }
}

TEST_F(SynthesisTest, RenderWithinOneSamplePeriodWritesNothing) {
  start_frame(24000, 24000);
  // Positions 1 to 60 of period 32: the render stays short of the boundary, so it may only feed
  // the partial sums.
  player->position = 64 * 32 + 1;
  player->render_to(64 * 32 + 60);
  EXPECT_TRUE(std::all_of(std::begin(player->frame_buffer), std::end(player->frame_buffer),
                          [](uint32_t word) { return word == 0; }));
  EXPECT_EQ(player->position, 64u * 32 + 60);
  EXPECT_NE(player->open_left, 0u);
  EXPECT_NE(player->next_right, 0u);
}

// Level changes, each at an output position, from level 0 at the start of the frame.
struct LevelChange {
  uint32_t position;
  int32_t level;
};
struct RenderCase {
  const char* name;
  std::vector<LevelChange> changes;
  // Leading zeros in expected are checked as well, to show that a step does not reach back too
  // far.
  int first_sample;                // samples before it are 0
  std::vector<uint32_t> expected;  // from first_sample on; later samples hold the last level
};

TEST_F(SynthesisTest, LevelChangesBecomeBandLimitedSteps) {
  // A sample weighs its own period and the one before. For the step at the end of period 32,
  // sample 32 gets 1000 * (65536 - 65483), which truncates to 0, and sample 33 gets 1000 * (32768
  // - 31750 + 32768) / 65536 = 515. The pulse is 10 positions wide, and its two samples sum to
  // 3761, close to 24000 * 10 / 64 = 3750.
  const RenderCase cases[] = {
      {"step inside period 32", {{64 * 32 + 10, 1000}}, 31, {0, 348, 989, 1000}},
      {"step at the start of period 32", {{64 * 32, 1000}}, 31, {0, 500, 1000}},
      {"step at the end of period 32", {{64 * 32 + 63, 1000}}, 32, {0, 515, 1000}},
      {"short pulse", {{64 * 32 + 10, 24000}, {64 * 32 + 20, 0}}, 30, {0, 0, 3189, 572, 0}},
  };
  for (const RenderCase& c : cases) {
    SCOPED_TRACE(c.name);
    start_frame(0, 0);
    for (const LevelChange& change : c.changes) change_level_at(change.position, change.level);
    // Carries the last level to the end of the frame, so that the samples after the listed ones
    // can be checked too.
    player->render_to(flush_position);
    const uint32_t last_level = static_cast<uint32_t>(c.changes.back().level);
    for (int sample = 0; sample < frame_samples; ++sample) {
      const int offset = sample - c.first_sample;
      uint32_t expected = 0;
      if (offset >= 0) {
        expected = offset < static_cast<int>(c.expected.size()) ? c.expected[offset] : last_level;
      }
      ASSERT_EQ(left(sample), expected) << "sample " << sample;
      ASSERT_EQ(right(sample), expected) << "sample " << sample;
    }
  }
}

}  // namespace
}  // namespace volmira
