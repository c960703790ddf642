#include "sound/recorded_frames.h"

namespace volmira {

void RecordedFrames::write_frame(uint32_t frame, ChipBus& bus) {
  const uint8_t shape = value(envelope_shape, frame);
  for (uint8_t reg = 0; reg < envelope_shape; ++reg)
    bus.write(at_frame_end, reg, value(reg, frame));
  if (shape != shape_not_written) bus.write(at_frame_end, envelope_shape, shape);
}

}  // namespace volmira
