#pragma once

#include <cstdint>

namespace volmira {

// The fixed volume, 0 to 15, whose YM2149 output level lies nearest to `level`, on
// the chip's scale of 0 to 65535: how a linear sample is played on a volume.
uint8_t fixed_volume_nearest(uint32_t level);

}  // namespace volmira
