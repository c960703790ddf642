#include "sound/frame_pace.h"

#include <algorithm>

namespace volmira {
namespace {

constexpr uint64_t output_sample_rate = 44100;
constexpr uint64_t positions_per_sample = 64;
constexpr uint64_t cycles_per_tick = 8;
constexpr int fraction_bits = 32;

// The disk's tunes: their ticks lie at (i × disk_position_factor) >> 14, so 4435
// of them fit in a frame of 882 samples.
constexpr uint32_t disk_clock_hz = 1774400;
constexpr uint32_t disk_frame_rate_hz = 50;
constexpr int disk_position_factor_bits = 14;

bool is_disk_pace(const ChipSetup& setup) {
  return setup.clock_hz == disk_clock_hz && setup.rate.frames == disk_frame_rate_hz &&
         setup.rate.seconds == 1;
}

}  // namespace

void FramePace::start(const ChipSetup& setup) {
  restarts_ = is_disk_pace(setup);
  step_ = restarts_
              ? uint64_t{disk_position_factor} << (fraction_bits - disk_position_factor_bits)
              : (output_sample_rate * positions_per_sample * cycles_per_tick << fraction_bits) /
                    setup.clock_hz;
  origin_ = 0;
  samples_per_second_ = output_sample_rate * setup.rate.seconds;
  rate_frames_ = setup.rate.frames;
  sample_remainder_ = 0;
  samples = 0;
  ticks = 0;
}

void FramePace::begin_frame() {
  sample_remainder_ += samples_per_second_;
  samples = static_cast<uint32_t>(sample_remainder_ / rate_frames_);
  sample_remainder_ %= rate_frames_;
  // The ticks whose position lies inside the frame's samples.
  const uint64_t frame_end = uint64_t{samples} * positions_per_sample << fraction_bits;
  ticks = static_cast<uint32_t>((frame_end - 1 - static_cast<uint64_t>(origin_)) / step_);
}

void FramePace::end_frame() {
  if (restarts_) return;
  const uint64_t frame_end = uint64_t{samples} * positions_per_sample << fraction_bits;
  origin_ += static_cast<int64_t>(ticks * step_ - frame_end);
}

uint32_t FramePace::tick_at_cycle(uint32_t cycle) const {
  // Beyond the frame's ticks every cycle lands at its end; the bound keeps the
  // product below 2^63.
  const uint64_t bounded = std::min<uint64_t>(cycle, cycles_per_tick * (uint64_t{ticks} + 1));
  const uint64_t tick = (bounded * step_ - static_cast<uint64_t>(origin_) * cycles_per_tick) /
                        (cycles_per_tick * step_);
  return static_cast<uint32_t>(std::min<uint64_t>(tick, ticks));
}

}  // namespace volmira
