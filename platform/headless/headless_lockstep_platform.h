#pragma once

#include "platform/headless/headless_platform.h"
#include "platform/headless/headless_virtual_clock.h"

namespace volmira {

// The headless platform whose every sleep also moves the sound device's clock on,
// by the same step, and lets the audio thread catch up before the loop goes on.
class HeadlessLockstepPlatform : public HeadlessPlatform {
 public:
  HeadlessLockstepPlatform(SoundDevice& sound, VirtualClock& clock)
      : HeadlessPlatform(sound), clock_(clock) {}

  void sleep_ms(uint32_t ms) override {
    HeadlessPlatform::sleep_ms(ms);
    clock_.advance(tick_ms);
  }

 private:
  VirtualClock& clock_;
};

}  // namespace volmira
