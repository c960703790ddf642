#include "platform/sdl/sdl_run_report.h"

#include <array>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>

namespace volmira::run_report {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int bucket_us = 250;
constexpr int bucket_count = 80;  // up to 20 ms; longer intervals go in the last bucket

struct Report {
  bool enabled = false;
  int64_t launch_ns = 0;
  Clock::time_point first_frame{};
  Clock::time_point last_frame{};
  uint64_t frames = 0;
  uint64_t paints = 0;
  std::array<uint64_t, bucket_count> intervals{};
};

void print_pacing();

Report& report() {
  static Report state = [] {
    Report fresh;
    const char* launch = std::getenv("VOLMIRA_REPORT");
    if (launch == nullptr || *launch == '\0') return fresh;
    fresh.enabled = true;
    fresh.launch_ns = std::strtoll(launch, nullptr, 10);
    std::atexit(print_pacing);
    return fresh;
  }();
  return state;
}

int64_t since_epoch_ns() {
  using namespace std::chrono;
  return duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
}

void print_pacing() {
  const Report& state = report();
  if (state.frames < 2) return;
  const double seconds =
      std::chrono::duration<double>(state.last_frame - state.first_frame).count();
  std::fprintf(stderr, "volmira: show frames %" PRIu64 " (%.1f/s), paints %" PRIu64 " (%.1f/s)\n",
               state.frames, (state.frames - 1) / seconds, state.paints, state.paints / seconds);
  const uint64_t intervals = state.frames - 1;
  for (int b = 0; b < bucket_count; ++b) {
    if (state.intervals[b] == 0) continue;
    std::fprintf(stderr, "volmira: show frame interval %5.2f ms%s %6" PRIu64 " %5.1f%%\n",
                 b * bucket_us / 1000.0, b + 1 == bucket_count ? "+" : " ", state.intervals[b],
                 100.0 * state.intervals[b] / intervals);
  }
}

}  // namespace

void Phase::reached() {
  const Report& state = report();
  if (!state.enabled || reported_.exchange(true)) return;
  std::fprintf(stderr, "volmira: %s %.1f ms\n", name_, (since_epoch_ns() - state.launch_ns) / 1e6);
}

void show_frame() {
  Report& state = report();
  if (!state.enabled) return;
  const Clock::time_point now = Clock::now();
  if (state.frames++ == 0) {
    state.first_frame = now;
  } else {
    const auto us =
        std::chrono::duration_cast<std::chrono::microseconds>(now - state.last_frame).count();
    ++state.intervals[us / bucket_us < bucket_count ? us / bucket_us : bucket_count - 1];
  }
  state.last_frame = now;
}

void paint() {
  Report& state = report();
  if (state.enabled) ++state.paints;
}

}  // namespace volmira::run_report
