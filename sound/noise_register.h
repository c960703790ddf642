#pragma once

#include <bit>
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

// Up to 14 steps in one go: the bits that k <= 14 steps feed in depend only on bits
// 16 to 17 - k and 13 to 14 - k of the state before them (a fed-in bit reaches
// bit 13 only 13 steps after it came in).
inline constexpr uint32_t most_steps_at_once = 14;
constexpr uint32_t few_noise_steps(uint32_t shift, uint32_t steps) {
  const uint32_t fed = ~((shift >> (17 - steps)) ^ (shift >> (14 - steps))) & ((1u << steps) - 1);
  return (shift << steps) | fed;
}

// `steps` steps.
constexpr uint32_t advance_noise_shift(uint32_t shift, uint32_t steps) {
  for (; steps > most_steps_at_once; steps -= most_steps_at_once) {
    shift = few_noise_steps(shift, most_steps_at_once);
  }
  return few_noise_steps(shift, steps);
}

// The noise output of a register state: all ones while bit 16 is set.
constexpr uint32_t noise_output(uint32_t shift) {
  return ((shift >> 16) & 1u) ? 0xffffffffu : 0u;
}

// Steps until the output may change from `output`, at most most_steps_at_once:
// the next 16 steps' outputs are bits 15 down to 0 of the state.
constexpr uint32_t steps_to_noise_change(uint32_t shift, uint32_t output) {
  const uint32_t differing = (shift ^ output) & 0xffffu;
  const uint32_t steps = static_cast<uint32_t>(std::countl_zero(differing)) - 15;
  return steps < most_steps_at_once ? steps : most_steps_at_once;
}

}  // namespace volmira
