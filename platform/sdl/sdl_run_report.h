#pragma once

#include <atomic>

namespace volmira::run_report {

// Figures for benchmarks, on stderr, when the environment variable VOLMIRA_REPORT
// holds the launch time in nanoseconds since the epoch (as `date +%s%N` prints
// it): the time from launch to each start-up phase as it is reached, and at exit
// the intervals between show frames and the number of paints. Without the
// variable every call returns at once.

// One start-up phase, reported the first time it is reached, from any thread:
// "volmira: <name> <milliseconds since launch> ms".
class Phase {
 public:
  explicit constexpr Phase(const char* name) : name_(name) {}
  void reached();

 private:
  const char* name_;
  std::atomic<bool> reported_{false};
};

// Main thread only: counts a show frame and the interval since the last one.
void show_frame();
void paint();

}  // namespace volmira::run_report
