#pragma once

#include <vector>

namespace volmira {

// How a tune ends, from its frame levels (`frame_levels`): a fade or a decay
// lowers the level step by step; a cut drops it at once. The level of 100 ms
// (5 frames) is compared with that of the next 100 ms, over the last 3 s, while
// it is above `audible_dbfs`.
constexpr int ending_frames = 150;
constexpr int level_step_frames = 5;
constexpr double audible_dbfs = -45.0;
// The end of what a listener still hears.
constexpr double heard_end_dbfs = -50.0;

struct EndingFigures {
  double steepest_fall_db = 0;     // the largest fall from one 100 ms to the next
  int steepest_fall_frame = 0;     // where that 100 ms starts
  int trailing_silent_frames = 0;  // frames at the very end that read silence
  int frames_after_heard = 0;      // frames after the last one above heard_end_dbfs
  // The loudest frame (dBFS) of the last 3 s followed by a silent one; the silent
  // level when there is none.
  double loudest_cut_dbfs = 0;
  int loudest_cut_frame = -1;
};

EndingFigures measure_ending(const std::vector<double>& frame_levels);

}  // namespace volmira
