#pragma once

#include <SDL.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "sound/sound_device.h"

namespace volmira {

// The default sound output through SDL2: SDL's device thread pulls the written
// buffers in order, and a buffer is played, and flagged done, once the device has
// taken its last byte; a thread waiting for it is woken then. Between buffers the
// device plays silence. SDL converts when the hardware's format differs from the
// player's.
class SdlSoundDevice : public SoundDevice {
 public:
  SdlSoundDevice() = default;
  ~SdlSoundDevice() override;
  SdlSoundDevice(const SdlSoundDevice&) = delete;
  SdlSoundDevice& operator=(const SdlSoundDevice&) = delete;

  bool open_output() override;
  int prepare(SoundBuffer&) override { return 0; }
  // Called from one thread at a time; -1 when `max_queued` buffers are unplayed.
  int write(SoundBuffer& buffer) override;
  int unprepare(SoundBuffer&) override { return 0; }
  // The thread runs at the highest priority the system grants this process.
  void start_thread(void (*body)(void*), void* argument) override;
  void sleep_ms(uint32_t ms) override { SDL_Delay(ms); }
  void wait_until_played(SoundBuffer& buffer, uint32_t limit_ms) override;
  // The wait for a played buffer sleeps until the device signals one.
  void rest_after_frame() override {}
  void wait_for_wake(uint32_t limit_ms) override;
  void wake() override;
  // Writes "caption: text" to stderr, shows it in a message box, exits with status 1.
  [[noreturn]] void fail(const char* text, const char* caption) override;

 private:
  static void SDLCALL pull(void* device, Uint8* stream, int length);
  // On SDL's device thread: fills the stream from the oldest buffers.
  void fill(Uint8* stream, uint32_t length);
  void mark_played(SoundBuffer* const* buffers, uint32_t count);

  // Buffers written and not yet played, oldest first: a fixed ring with one
  // writer (`write`) and one reader (`fill`), so that neither side allocates or
  // waits for the other. The player keeps at most five queued.
  static constexpr uint32_t max_queued = 16;

  SDL_AudioDeviceID device_ = 0;
  Uint8 silence_ = 0;
  std::array<SoundBuffer*, max_queued> queued_{};
  std::atomic<uint32_t> written_{0};  // buffers ever written
  std::atomic<uint32_t> played_{0};   // buffers ever played
  uint32_t offset_ = 0;               // bytes of the oldest unplayed buffer already taken
  // Held only to set `done` or `wake_pending_` and to test them before waiting, so
  // a wake-up is never lost.
  std::mutex played_mutex_;
  std::condition_variable played_signal_;
  bool wake_pending_ = false;
};

}  // namespace volmira
