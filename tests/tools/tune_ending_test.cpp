// The end of a tune as volmira-loudness reads it: a cut into silence and a fall of
// the level are found up to the very last frames.
#include "tools/tunes/tune_ending.h"

#include <gtest/gtest.h>

#include <vector>

#include "tools/tunes/tune_loudness.h"

namespace volmira {
namespace {

constexpr double loud = 70;  // dB of a frame level: about -26 dBFS

TEST(TuneEnding, ACutIntoTheLastFrameIsFound) {
  std::vector<double> levels(300, loud);
  levels.back() = silent_frame_db;
  const EndingFigures figures = measure_ending(levels);
  EXPECT_EQ(figures.loudest_cut_frame, 298);
  EXPECT_EQ(figures.trailing_silent_frames, 1);
}

TEST(TuneEnding, AFallInTheLast100MsIsFound) {
  std::vector<double> levels(300, loud);
  for (size_t f = 295; f < levels.size(); ++f) levels[f] = loud - 30;
  const EndingFigures figures = measure_ending(levels);
  EXPECT_EQ(figures.steepest_fall_frame, 290);
  EXPECT_NEAR(figures.steepest_fall_db, 30, 0.01);
}

}  // namespace
}  // namespace volmira
