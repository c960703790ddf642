#pragma once

#include <cstdint>

namespace volmira {

// The chip's noise source: a 17-bit shift register fed back from bits 16 and 13.
// Seeded with this value it runs through 131071 states before repeating.
inline constexpr uint32_t noise_seed = 0xffff;

// One step of the register: shift left and feed in the complement of bit 16 XOR
// bit 13. Bits above 16 are shifted along but never read.
constexpr uint32_t next_noise_shift(uint32_t shift) {
  const uint32_t feedback = 1u ^ ((shift >> 16) & 1u) ^ ((shift >> 13) & 1u);
  return (shift << 1) | feedback;
}

// The noise output of a register state: all ones while bit 16 is set.
constexpr uint32_t noise_output(uint32_t shift) {
  return ((shift >> 16) & 1u) ? 0xffffffffu : 0u;
}

}  // namespace volmira
