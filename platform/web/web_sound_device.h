#pragma once

#include <cstdint>

#include "platform/queued_playback.h"
#include "sound/sound_device.h"

namespace volmira {

// Sound in a browser page, without threads: the page's main thread is the only one.
// The audio thread's body runs as a task on it that gives the browser back at every
// sleep and is resumed, from the top of a browser callback, once its sleep has run
// out. Buffers go to Web Audio, which plays them in order and reports each one
// played; so the sound paces the task as a real device paces the audio thread.
//
// On a virtual clock (the page's test mode) nothing is played: every buffer is
// recorded for the page and counts as played after 20 ms of that clock, one after
// the other, and the task wakes by that clock too.
//
// Where the browser gives no sound (the page explains why), the output still opens
// and goes silent: each buffer counts as played after 20 ms of the real clock, so
// that the disk plays on, tune after tune, without a sound.
class WebSoundDevice : public SoundDevice {
 public:
  explicit WebSoundDevice(bool on_virtual_clock);

  bool open_output() override;
  int prepare(SoundBuffer&) override { return 0; }
  int write(SoundBuffer& buffer) override;
  int unprepare(SoundBuffer&) override { return 0; }
  void start_thread(void (*body)(void*), void* argument) override;
  void sleep_ms(uint32_t ms) override;
  // Real time: the task wakes as soon as Web Audio reports the buffer played, or
  // after `limit_ms`. Virtual clock: the default, a one-millisecond sleep.
  void wait_until_played(SoundBuffer& buffer, uint32_t limit_ms) override;
  // Real time: none, the task rests in its wait for a played buffer; each pause
  // costs the page a resumption. Virtual clock: the default, a one-millisecond sleep.
  void rest_after_frame() override;
  [[noreturn]] void fail(const char* text, const char* caption) override;

  // --- the page's side
  // Runs the started body until its first sleep; false when nothing was started.
  bool start_task();
  // Whether the task's sleep has run out or the buffer it waits for has played;
  // when silent, the buffers whose time is over count as played first.
  bool task_due();
  // Web Audio has played the oldest buffer written.
  void mark_oldest_played();
  // Virtual clock: moves it on by one millisecond and marks the buffers played by then.
  void step_clock();
  // Web Audio has failed after it opened: the rest plays silently.
  void go_silent() { silent_ = true; }

 private:
  double now_ms() const;

  bool on_virtual_clock_;
  bool silent_ = false;
  uint64_t virtual_now_ = 0;
  double wake_at_ = 0;
  const SoundBuffer* awaited_ = nullptr;  // ends the task's sleep once played
  void (*body_)(void*) = nullptr;
  void* argument_ = nullptr;
  QueuedPlayback playback_;  // played by the virtual clock or by Web Audio's reports
};

}  // namespace volmira
