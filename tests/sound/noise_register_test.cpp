#include "sound/noise_register.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace volmira {
namespace {

// Many steps at once leave the register, its unread high bits included, as the
// same steps one at a time do, from any state and for any count.
TEST(NoiseRegister, StepsAtOnceMatchStepsOneByOne) {
  for (const uint32_t start : {noise_seed, 0u, 0x1ffffu, 0x12345678u, 0xfffe0001u}) {
    uint32_t one_by_one = start;
    for (uint32_t steps = 0; steps < 200; ++steps) {
      ASSERT_EQ(advance_noise_shift(start, steps), one_by_one) << start << ", " << steps;
      one_by_one = next_noise_shift(one_by_one);
    }
  }
}

// The steps to the next change of output: every step before it keeps the output,
// and the step itself changes it unless the count is the most it gives.
TEST(NoiseRegister, StepsToAChangeKeepTheOutputUpToTheChange) {
  uint32_t shift = noise_seed;
  for (int state = 0; state < 5000; ++state) {
    const uint32_t output = noise_output(shift);
    const uint32_t steps = steps_to_noise_change(shift, output);
    ASSERT_GE(steps, 1u);
    ASSERT_LE(steps, most_steps_at_once);
    uint32_t at = shift;
    for (uint32_t step = 1; step < steps; ++step) {
      at = next_noise_shift(at);
      ASSERT_EQ(noise_output(at), output) << state << ", step " << step;
    }
    at = next_noise_shift(at);
    if (steps < most_steps_at_once) {
      ASSERT_NE(noise_output(at), output) << state;
    }
    shift = next_noise_shift(shift);
  }
}

}  // namespace
}  // namespace volmira
