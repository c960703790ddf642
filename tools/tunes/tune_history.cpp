#include "tools/tunes/tune_history.h"

#include <algorithm>
#include <random>

#include "player/tune_format.h"
#include "tools/tunes/tune_loudness.h"
#include "tools/tunes/tune_playback.h"

namespace volmira {
namespace {

constexpr int shortest_history = 50, longest_history = 250;  // frames

double percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0;
  const size_t at = static_cast<size_t>(fraction * static_cast<double>(values.size() - 1));
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at), values.end());
  return values[at];
}

}  // namespace

std::vector<uint8_t> random_history(uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<RegisterValues> frames(static_cast<size_t>(
      std::uniform_int_distribution(shortest_history, longest_history)(random)));
  std::uniform_int_distribution<int> byte(0, 255), restart(0, 7);
  for (RegisterValues& frame : frames) {
    for (uint8_t& value : frame) value = static_cast<uint8_t>(byte(random));
    if (restart(random))
      frame[13] = envelope_not_written;  // the envelope restarts in one frame of 8
  }
  return tune_of_registers(frames);
}

HistoryDeviation history_deviation(const std::vector<double>& fresh_levels,
                                   const std::vector<double>& later_levels) {
  std::vector<double> differences;
  for (size_t f = 0; f < fresh_levels.size() && f < later_levels.size(); ++f) {
    if (fresh_levels[f] > silent_frame_db) differences.push_back(later_levels[f] - fresh_levels[f]);
  }
  return {percentile(differences, 0.05), percentile(differences, 0.95)};
}

}  // namespace volmira
