#pragma once

#include <cstdint>
#include <vector>

namespace volmira {

// The chip keeps its counters, tone flip-flops and noise register from one tune
// to the next. These render a tune after a random register history, as if
// another tune had played before it (`render_tune` with a history), and compare
// the result with a fresh render.

// A tune of random register frames (a few seconds), the same for the same seed.
std::vector<uint8_t> random_history(uint32_t seed);

// How far the frame levels after a history lie from the fresh ones, in dB, over
// the frames that sound in the fresh render: the 5th and 95th percentiles.
struct HistoryDeviation {
  double low_db = 0;
  double high_db = 0;
  double widest() const { return low_db < -high_db ? -low_db : high_db; }
};
HistoryDeviation history_deviation(const std::vector<double>& fresh_levels,
                                   const std::vector<double>& later_levels);

}  // namespace volmira
