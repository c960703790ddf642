#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "sound/sound_device.h"

namespace volmira {

// A sound device for tests: records every buffer written, in order; a buffer is
// played when the test says so (or at once with `play_instantly`). `fail` throws
// instead of ending the process.
class FakeSoundDevice : public SoundDevice {
 public:
  struct Failure : std::runtime_error {
    Failure(const std::string& text, const std::string& caption)
        : std::runtime_error(text), caption(caption) {}
    std::string caption;
  };

  bool open_result = true;
  int prepare_result = 0;
  int write_result = 0;
  int unprepare_result = 0;
  bool play_instantly = true;

  std::vector<std::vector<uint8_t>> written;  // contents at the time of writing
  std::vector<SoundBuffer*> queued;           // written and not yet played
  int prepared = 0;
  int unprepared = 0;
  int sleeps = 0;
  std::vector<const SoundBuffer*> waited_for;  // every buffer a wait was for, in order
  int wakes = 0;
  std::function<void()> on_sleep;  // runs at every sleep: lets a test play buffers while one waits

  bool open_output() override { return open_result; }
  int prepare(SoundBuffer&) override {
    ++prepared;
    return prepare_result;
  }
  int write(SoundBuffer& buffer) override {
    if (write_result != 0) return write_result;
    written.emplace_back(buffer.data, buffer.data + buffer.length);
    if (play_instantly) {
      buffer.done = true;
    } else {
      queued.push_back(&buffer);
    }
    return 0;
  }
  int unprepare(SoundBuffer&) override {
    ++unprepared;
    return unprepare_result;
  }
  void start_thread(void (*)(void*), void*) override {}
  void sleep_ms(uint32_t) override {
    ++sleeps;
    if (on_sleep) on_sleep();
  }
  // Notes the buffer, then pauses as a device that cannot signal does.
  void wait_until_played(SoundBuffer& buffer, uint32_t limit_ms) override {
    waited_for.push_back(&buffer);
    SoundDevice::wait_until_played(buffer, limit_ms);
  }
  void wake() override { ++wakes; }
  [[noreturn]] void fail(const char* text, const char* caption) override {
    throw Failure(text, caption);
  }

  // Marks the oldest queued buffer as played.
  void play_one() {
    if (queued.empty()) return;
    queued.front()->done = true;
    queued.erase(queued.begin());
  }
};

}  // namespace volmira
