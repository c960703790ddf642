#include "player/chip_tune_recording.h"

#include <array>

namespace volmira {
namespace {

constexpr uint8_t envelope_shape = 13;

class FrameEnd : public ChipBus {
 public:
  void write(uint32_t, uint8_t reg, uint8_t value) override {
    if (reg >= tune_register_planes) return;
    registers[reg] = value;
    if (reg == envelope_shape) shape_written = true;
  }
  std::array<uint8_t, tune_register_planes> registers{};
  bool shape_written = false;
};

}  // namespace

TuneRecording chip_tune_recording(ChipTune& tune) {
  TuneRecording recording;
  recording.title = tune.title;
  recording.credit = tune.credit;
  recording.setup = tune.setup;
  recording.frame_count = tune.frame_count;
  recording.planes.resize(tune_register_planes * size_t{tune.frame_count});
  FrameEnd bus;
  for (uint32_t frame = 0; frame < tune.frame_count; ++frame) {
    bus.shape_written = false;
    tune.write_frame(frame, bus);
    for (size_t reg = 0; reg < tune_register_planes; ++reg) {
      recording.value(reg, frame) = bus.registers[reg];
    }
    if (!bus.shape_written) recording.value(envelope_shape, frame) = envelope_not_written;
  }
  return recording;
}

}  // namespace volmira
