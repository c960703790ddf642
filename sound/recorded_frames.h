#pragma once

#include <cstdint>

#include "sound/chip_tune.h"

namespace volmira {

// A register recording played as the disk's tunes are: plane r holds register r,
// one byte a frame, and each frame's values are written at the frame's end, in
// register order, so that they sound from the next frame on. Register 13 is left
// out of a frame whose plane byte is 255, since writing it restarts the envelope.
// The planes are read in place: they belong to whoever set them.
class RecordedFrames : public ChipTune {
 public:
  static constexpr uint8_t register_count = 14;
  static constexpr uint8_t envelope_shape = 13;
  static constexpr uint8_t shape_not_written = 255;

  void write_frame(uint32_t frame, ChipBus& bus) override;

  const uint8_t* planes = nullptr;  // register_count planes of frame_count bytes

 protected:
  // The frame's writes at its end, but for the registers whose bits are set in
  // `left_out`.
  void write_registers(uint32_t frame, ChipBus& bus, uint16_t left_out) const;
  uint8_t value(uint8_t reg, uint32_t frame) const {
    return planes[size_t{reg} * frame_count + frame];
  }
};

}  // namespace volmira
