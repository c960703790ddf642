#pragma once

#include <cstdint>

#include "sound/chip_tune.h"

namespace volmira {

// Output positions per chip tick of the disk's tunes, scaled by 16384: 32 more than
// the exact 50 × 56448 × 131072 / 1774400 = 208486, so that their ticks land a
// little later and a frame's last tick stays inside it.
inline constexpr uint32_t disk_position_factor =
    static_cast<uint32_t>(uint64_t{50} * 56448 * 16384 * 8 / 1774400) + 32;

// How a tune's frames fall on the output: how many output samples each frame
// lasts, how many chip ticks (8 clock cycles each) it runs, and at which output
// position, in 1/64 of a sample from the frame's start, each of those ticks lies.
// Samples and ticks are carried from frame to frame, so that N frames at R Hz last
// N / R s exactly and the chip counts at its clock, however the two divide.
//
// At the disk's own clock and rate (1774400 Hz, 50 Hz) the pace is the one its
// tunes have always been played at: 882 samples and 4435 ticks a frame, tick i at
// position (i × 208518) >> 14, the ticks starting afresh at every frame.
class FramePace {
 public:
  FramePace() { start(ChipSetup{}); }

  // The pace of a tune of this setup (within chip_setup_problem's range), from its
  // first frame.
  void start(const ChipSetup& setup);
  // Enters the next frame: sets `samples` and `ticks` for it.
  void begin_frame();
  // Leaves the frame entered last, carrying what it left over into the next.
  void end_frame();

  // Output position of tick `tick` (1 to `ticks`) of the current frame.
  uint32_t position_of_tick(uint32_t tick) const {
    return static_cast<uint32_t>((origin_ + static_cast<int64_t>(tick * step_)) >> 32);
  }
  // The last tick of the current frame at or before `cycle` clock cycles from its start.
  uint32_t tick_at_cycle(uint32_t cycle) const;

  uint32_t samples = 0;  // output samples of the current frame
  uint32_t ticks = 0;    // chip ticks of the current frame

 private:
  uint64_t step_ = 0;  // output positions per chip tick, in 32.32 fixed point
  // Position of the tick before the frame's first, from the frame's start, in 32.32:
  // in -step_..0, or 0 always when the ticks start afresh at every frame.
  int64_t origin_ = 0;
  bool restarts_ = false;
  uint64_t samples_per_second_ = 0;  // 44100 × the rate's seconds
  uint64_t rate_frames_ = 1;
  uint64_t sample_remainder_ = 0;  // what the frames so far lasted past a whole sample
};

}  // namespace volmira
