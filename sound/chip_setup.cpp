#include "sound/chip_tune.h"

namespace volmira {

const char* chip_setup_problem(const ChipSetup& setup) {
  if (setup.clock_hz < lowest_chip_clock_hz) return "chip clock below 100 kHz, the slowest played";
  if (setup.clock_hz > highest_chip_clock_hz) return "chip clock above 10 MHz, the fastest played";
  const FrameRate& rate = setup.rate;
  if (rate.seconds == 0 || uint64_t{rate.frames} < uint64_t{lowest_frame_rate_hz} * rate.seconds) {
    return "frame rate below 10 Hz, the slowest played";
  }
  if (uint64_t{rate.frames} > uint64_t{highest_frame_rate_hz} * rate.seconds) {
    return "frame rate above 1000 Hz, the fastest played";
  }
  return nullptr;
}

}  // namespace volmira
