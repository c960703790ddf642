#include "tools/tunes/tune_ending.h"

#include <cmath>

#include "tools/tunes/tune_loudness.h"

namespace volmira {
namespace {

// A frame level is the RMS of left + right in sample steps: full scale is 2 x 32768.
constexpr double full_scale_db = 96.32959861247399;  // 20 log10(65536)

// The level of the frames from `first` on, `level_step_frames` of them, in dBFS.
double step_level_dbfs(const std::vector<double>& levels, size_t first) {
  double power = 0;
  for (size_t f = first; f < first + level_step_frames; ++f) {
    power += std::pow(10.0, levels[f] / 10);
  }
  return 10 * std::log10(power / level_step_frames) - full_scale_db;
}

}  // namespace

EndingFigures measure_ending(const std::vector<double>& levels) {
  EndingFigures figures;
  const size_t n = levels.size();
  while (figures.trailing_silent_frames < static_cast<int>(n) &&
         levels[n - 1 - static_cast<size_t>(figures.trailing_silent_frames)] <= silent_frame_db) {
    ++figures.trailing_silent_frames;
  }
  while (figures.frames_after_heard < static_cast<int>(n) &&
         levels[n - 1 - static_cast<size_t>(figures.frames_after_heard)] - full_scale_db <=
             heard_end_dbfs) {
    ++figures.frames_after_heard;
  }
  figures.loudest_cut_dbfs = silent_frame_db - full_scale_db;
  const size_t from = n > ending_frames ? n - ending_frames : 0;
  for (size_t f = from; f + 1 < n; ++f) {
    if (levels[f + 1] <= silent_frame_db && levels[f] - full_scale_db > figures.loudest_cut_dbfs) {
      figures.loudest_cut_dbfs = levels[f] - full_scale_db;
      figures.loudest_cut_frame = static_cast<int>(f);
    }
  }
  for (size_t f = from; f + 2 * level_step_frames <= n; ++f) {
    const double before = step_level_dbfs(levels, f);
    if (before <= audible_dbfs) continue;
    const double fall = before - step_level_dbfs(levels, f + level_step_frames);
    if (fall > figures.steepest_fall_db) {
      figures.steepest_fall_db = fall;
      figures.steepest_fall_frame = static_cast<int>(f);
    }
  }
  return figures;
}

}  // namespace volmira
