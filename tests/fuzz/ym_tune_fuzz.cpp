// A YM file as volmira-render --file takes it: read into a tune, or refused; what
// is read comes back unchanged through the disk's own YM writer, and its frames'
// writes, Atari effects and all, come in time order within each frame.

#include <cstdlib>
#include <utility>

#include "player/recorded_tune.h"
#include "player/ym_tune.h"
#include "tests/fuzz/tune_round_trip.h"

namespace {

// The most frames whose writes are checked, so that a run stays short.
constexpr uint32_t checked_frames = 64;

// A bus that checks the writes' order and registers.
struct OrderedBus final : volmira::ChipBus {
  uint32_t last = 0;
  void write(uint32_t cycle, uint8_t reg, uint8_t) override {
    if (cycle < last || reg > 13) std::abort();
    last = cycle;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  volmira::check_tune_round_trip(data, size, volmira::read_ym,
                                 [](const auto& tune) { return volmira::ym_file(tune, ""); });
  volmira::TuneRecording recording;
  if (volmira::read_ym(data, size, recording)) return 0;
  volmira::RecordedTune tune(std::move(recording));
  for (uint32_t frame = 0; frame < tune.frame_count && frame < checked_frames; ++frame) {
    OrderedBus bus;
    tune.write_frame(frame, bus);
  }
  return 0;
}
