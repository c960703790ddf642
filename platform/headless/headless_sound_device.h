#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/headless/headless_virtual_clock.h"
#include "platform/queued_playback.h"
#include "sound/sound_device.h"

namespace volmira {

// A sound device without sound: it records every buffer written, in order. A
// buffer counts as played either at once (for rendering) or, when the device
// is given a virtual clock, after 20 ms of that clock per buffer, one after the
// other as a real device would play them. On a clock, the threads the device
// starts wait on it in `sleep_ms`, so they run in lock-step with its driver.
class HeadlessSoundDevice : public SoundDevice {
 public:
  HeadlessSoundDevice();                              // plays instantly
  explicit HeadlessSoundDevice(VirtualClock& clock);  // plays by the clock
  ~HeadlessSoundDevice() override;

  bool open_output() override { return true; }
  int prepare(SoundBuffer&) override { return 0; }
  int write(SoundBuffer& buffer) override;
  int unprepare(SoundBuffer&) override { return 0; }
  void start_thread(void (*body)(void*), void* argument) override;
  void sleep_ms(uint32_t ms) override;
  // Writes "caption: text" to stderr and exits with status 1.
  [[noreturn]] void fail(const char* text, const char* caption) override;

  // Ends the started threads at their next sleep and waits for them; on a clock,
  // shuts the clock down, which ends the run. Call it before destroying anything
  // those threads use.
  void stop_threads();

  // Off: buffers are counted and played but their bytes not kept, for long runs.
  bool keeps_recording = true;
  // When set, every buffer's bytes go to it as they are written, instead of into
  // the recording: a long render then holds no more than a buffer.
  std::function<void(const uint8_t* bytes, size_t size)> sink;

  // Everything written so far, buffers back to back, and how many buffers.
  std::vector<uint8_t> recording() const;
  size_t buffers_written() const;
  // Hands over the recording so far and starts a new one.
  std::vector<uint8_t> take_recording();

 private:
  void play_due(uint64_t now_ms);

  VirtualClock* clock_ = nullptr;
  int listener_id_ = -1;
  mutable std::mutex mutex_;
  std::vector<uint8_t> recording_;
  size_t buffers_written_ = 0;
  QueuedPlayback playback_;
  std::atomic<bool> stopping_{false};
  std::vector<std::thread> threads_;
};

}  // namespace volmira
