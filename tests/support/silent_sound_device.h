#pragma once

#include <cstdlib>

#include "sound/sound_device.h"

namespace volmira {

// A sound device that plays every buffer at once and keeps nothing, so that
// whatever is allocated during a frame is the player's doing.
class SilentSoundDevice : public SoundDevice {
 public:
  bool open_output() override { return true; }
  int prepare(SoundBuffer&) override { return 0; }
  int writes = 0;
  int write(SoundBuffer& buffer) override {
    ++writes;
    buffer.done = true;
    return 0;
  }
  int unprepare(SoundBuffer&) override { return 0; }
  void start_thread(void (*)(void*), void*) override {}
  void sleep_ms(uint32_t) override {}
  [[noreturn]] void fail(const char*, const char*) override { std::abort(); }
};

}  // namespace volmira
