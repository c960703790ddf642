#pragma once

#include <cmath>
#include <cstdint>

namespace volmira {

// A sine table is indexed by the low 8 bits of a whole number; negative values
// wrap through two's complement, so −1 gives 255.
inline uint8_t low_byte(int64_t whole) {
  return static_cast<uint8_t>(whole);
}

// The index of a value rounded up.
inline uint8_t ceil_index(double value) {
  return low_byte(static_cast<int64_t>(std::ceil(value)));
}

}  // namespace volmira
