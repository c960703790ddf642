#pragma once

#include <atomic>
#include <cstdint>

namespace volmira {

// One buffer handed to the sound device, like a wave header: the device sets
// `done` once it has played the buffer.
struct SoundBuffer {
  const uint8_t* data = nullptr;
  uint32_t length = 0;
  std::atomic<bool> done{false};
};

// What the music player needs from the system's sound, thread and timer services.
// Results of the buffer calls: 0 means success. The platform layer implements it.
class SoundDevice {
 public:
  virtual ~SoundDevice() = default;

  // Opens the default output for PCM, 44100 Hz, 2 channels, 16-bit; false on failure.
  virtual bool open_output() = 0;
  virtual int prepare(SoundBuffer& buffer) = 0;
  // Queues the buffer; buffers play in the order written.
  virtual int write(SoundBuffer& buffer) = 0;
  virtual int unprepare(SoundBuffer& buffer) = 0;

  // Starts body(argument) on a new thread at once, at the highest priority the
  // system grants.
  virtual void start_thread(void (*body)(void*), void* argument) = 0;
  // Gives up the processor for about `ms` milliseconds.
  virtual void sleep_ms(uint32_t ms) = 0;
  // Waits until `buffer`, written earlier, has played (its `done` is set), but
  // for at most about `limit_ms` milliseconds; it may return sooner, so the caller
  // tests `done` again. A device that signals played buffers ends the wait as soon
  // as it sets `done`; one that cannot (the default) pauses for one millisecond,
  // so that a played buffer is still noticed within about a millisecond.
  virtual void wait_until_played(SoundBuffer& buffer, uint32_t limit_ms) {
    (void)buffer;
    (void)limit_ms;
    sleep_ms(1);
  }
  // The audio thread's pause after each frame it played. A device whose
  // `wait_until_played` sleeps until the device signals may need none: once the
  // ring is full the thread rests in that wait, and a pause between the frames
  // that refill the ring would only wake it once more for each.
  virtual void rest_after_frame() { sleep_ms(1); }
  // The audio thread's pause while it has nothing to play: until `wake` is called
  // (a call since the last wait counts) or about `limit_ms` milliseconds have
  // passed. A device that cannot be woken pauses for one millisecond, as the
  // default does.
  virtual void wait_for_wake(uint32_t limit_ms) {
    (void)limit_ms;
    sleep_ms(1);
  }
  // Ends the current or the next `wait_for_wake`: the main thread has given the
  // player something to play.
  virtual void wake() {}
  // Shows text in a box with this caption, then ends the process with status 1.
  [[noreturn]] virtual void fail(const char* text, const char* caption) = 0;
};

}  // namespace volmira
