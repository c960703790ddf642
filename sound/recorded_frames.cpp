#include "sound/recorded_frames.h"

namespace volmira {

void RecordedFrames::write_frame(uint32_t frame, ChipBus& bus) {
  write_registers(frame, bus, 0);
}

void RecordedFrames::write_registers(uint32_t frame, ChipBus& bus, uint16_t left_out) const {
  const uint8_t shape = value(envelope_shape, frame);
  for (uint8_t reg = 0; reg < envelope_shape; ++reg) {
    if (!((left_out >> reg) & 1u)) bus.write(at_frame_end, reg, value(reg, frame));
  }
  if (shape != shape_not_written) bus.write(at_frame_end, envelope_shape, shape);
}

}  // namespace volmira
