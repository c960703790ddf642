#pragma once

#include <windows.h>

#include <array>
#include <cstdint>

#include "platform/win32/win32_wave_out.h"
#include "sound/sound_device.h"

namespace volmira {

// The default sound output through waveOut: every buffer gets a wave header of
// its own, prepared, written and unprepared with the buffer, and counts as played
// once the device has set WHDR_DONE in that header. The device signals an event
// whenever it has played a buffer; played headers are looked for when the audio
// thread waits for one.
//
// A lost output comes back: when a buffer call finds the device's driver gone, or
// the device has not played the oldest buffer for longer than the ring holds (once
// it has played some), the audio thread closes it and opens the default output
// again, trying once a second while it waits for room in the ring. The buffers the
// lost output had played count as played; those it had not are written to the new
// output in order, and the player goes on from where it is.
class Win32SoundDevice : public SoundDevice {
 public:
  explicit Win32SoundDevice(WaveOut& output = system_wave_out());
  Win32SoundDevice(const Win32SoundDevice&) = delete;
  Win32SoundDevice& operator=(const Win32SoundDevice&) = delete;

  bool open_output() override;
  int prepare(SoundBuffer& buffer) override;
  int write(SoundBuffer& buffer) override;
  int unprepare(SoundBuffer& buffer) override;
  // The thread runs at time-critical priority.
  void start_thread(void (*body)(void*), void* argument) override;
  void sleep_ms(uint32_t ms) override { Sleep(ms); }
  void wait_until_played(SoundBuffer& buffer, uint32_t limit_ms) override;
  // The wait for a played buffer sleeps until the device signals one.
  void rest_after_frame() override {}
  void wait_for_wake(uint32_t limit_ms) override;
  void wake() override { SetEvent(wake_event_); }
  // Writes "caption: text" to stderr, shows it in a message box with the calling
  // thread's windows hidden, exits with status 1.
  [[noreturn]] void fail(const char* text, const char* caption) override;

 private:
  struct Slot {
    SoundBuffer* buffer = nullptr;
    WAVEHDR header{};
    bool queued = false;  // written, and not yet seen done
    uint32_t order = 0;   // when it was written, among the slots
  };
  Slot* slot_for(SoundBuffer& buffer);
  void mark_played();
  bool open_device();
  // The result of a buffer call: a gone driver loses the output, and the buffer
  // waits for the next one.
  MMRESULT unless_lost(MMRESULT result);
  // Closes the lost output and opens a new one at most once a second; on success
  // writes the waiting buffers to it in order.
  void try_reopen();
  void close_lost_output();
  void rewrite_queued();

  // One header for each buffer the player uses; it has six.
  static constexpr uint32_t max_buffers = 8;

  WaveOut& output_;
  HWAVEOUT device_ = nullptr;      // none while a lost output has been closed and no new one opened
  HANDLE played_event_ = nullptr;  // set by the device after each buffer it played
  HANDLE wake_event_ = nullptr;    // set by `wake`, until a wait takes it
  std::array<Slot, max_buffers> slots_{};
  uint32_t written_ = 0;   // buffers ever written
  bool lost_ = false;      // the output plays no more; the queued buffers wait
  bool consumed_ = false;  // the output open now has played a buffer
  DWORD last_try_ms_ = 0;  // when the lost output was last tried again
};

}  // namespace volmira
