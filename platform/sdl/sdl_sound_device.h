#pragma once

#include <SDL.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "sound/sound_device.h"

namespace volmira {

// The default sound output through SDL2: SDL's device thread pulls the written
// buffers in order, and a buffer is played, and flagged done, once the device has
// taken its last byte; a thread waiting for it is woken then. Between buffers the
// device plays silence. SDL converts when the hardware's format differs from the
// player's.
//
// A lost output comes back: when SDL reports the device removed, or the device has
// not played the oldest buffer for longer than the ring holds, a thread of the
// device's own closes it and opens the default output again, retrying every second
// (a new sound server needs SDL's audio started anew). The buffers still queued
// then play on the new output, and the player goes on from where it is.
class SdlSoundDevice : public SoundDevice {
 public:
  SdlSoundDevice() = default;
  // Ends the reconnecting thread, then closes the output.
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
  // Opens the default output and starts it; false when it cannot be opened.
  bool open_device();
  static int SDLCALL watch_event(void* device, SDL_Event* event);
  // From any thread: the output opened as `generation` plays no more.
  void report_lost(uint32_t generation);
  // The reconnecting thread: waits for a loss, then reopens until it succeeds.
  void keep_output();
  void close_lost();
  bool reopen();

  static void SDLCALL pull(void* device, Uint8* stream, int length);
  // On SDL's device thread: fills the stream from the oldest buffers.
  void fill(Uint8* stream, uint32_t length);
  void mark_played(SoundBuffer* const* buffers, uint32_t count);

  // Buffers written and not yet played, oldest first: a fixed ring with one
  // writer (`write`) and one reader (`fill`), so that neither side allocates or
  // waits for the other. The player keeps at most five queued.
  static constexpr uint32_t max_queued = 16;

  std::atomic<SDL_AudioDeviceID> device_{0};
  std::atomic<Uint8> silence_{0};
  std::array<SoundBuffer*, max_queued> queued_{};
  std::atomic<uint32_t> written_{0};  // buffers ever written
  std::atomic<uint32_t> played_{0};   // buffers ever played
  uint32_t offset_ = 0;               // bytes of the oldest unplayed buffer already taken
  std::atomic<uint32_t> lead_in_{0};  // bytes of silence a reopened output plays first
  // Held only to set `done` or `wake_pending_` and to test them before waiting, so
  // a wake-up is never lost.
  std::mutex played_mutex_;
  std::condition_variable played_signal_;
  bool wake_pending_ = false;

  // Which output is open: one more once the lost one is closed.
  std::atomic<uint32_t> generation_{0};
  std::atomic<bool> consumed_{false};  // the output open now has played a buffer
  std::string driver_;                 // SDL's audio driver that opened the first output
  std::thread keeper_;
  std::mutex keeper_mutex_;  // held to set and test the two flags below
  std::condition_variable keeper_signal_;
  bool lost_ = false;
  bool closing_ = false;
};

}  // namespace volmira
