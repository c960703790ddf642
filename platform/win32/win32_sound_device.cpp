#include "platform/win32/win32_sound_device.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "platform/win32/win32_box_alone.h"

namespace volmira {
namespace {

constexpr WORD channels = 2;
constexpr DWORD sample_rate = 44100;
constexpr WORD bits_per_sample = 16;
constexpr WORD block_align = channels * bits_per_sample / 8;
// The ring holds five frames, 100 ms: a wait for its oldest longer than this finds
// an output that has stopped.
constexpr uint32_t stall_limit_ms = 100;
constexpr DWORD reopen_interval_ms = 1000;

struct ThreadStart {
  void (*body)(void*);
  void* argument;
};

DWORD WINAPI run_thread(void* data) {
  const ThreadStart start = *static_cast<ThreadStart*>(data);
  delete static_cast<ThreadStart*>(data);
  start.body(start.argument);
  return 0;
}

// The device sets WHDR_DONE from a thread of its own: the flags are read from
// memory every time.
bool header_has(const WAVEHDR& header, DWORD flag) {
  const DWORD flags = *static_cast<const volatile DWORD*>(&header.dwFlags);
  std::atomic_thread_fence(std::memory_order_acquire);
  return (flags & flag) != 0;
}

}  // namespace

// Both events reset themselves when a wait ends on them: each setting ends one wait,
// the one under way or the next.
Win32SoundDevice::Win32SoundDevice(WaveOut& output)
    : output_(output), wake_event_(CreateEventA(nullptr, FALSE, FALSE, nullptr)) {}

bool Win32SoundDevice::open_output() {
  played_event_ = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  return played_event_ != nullptr && open_device();
}

bool Win32SoundDevice::open_device() {
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = channels;
  format.nSamplesPerSec = sample_rate;
  format.nAvgBytesPerSec = sample_rate * block_align;
  format.nBlockAlign = block_align;
  format.wBitsPerSample = bits_per_sample;
  format.cbSize = 0;
  device_ = output_.open(format, played_event_);
  return device_ != nullptr;
}

Win32SoundDevice::Slot* Win32SoundDevice::slot_for(SoundBuffer& buffer) {
  for (Slot& slot : slots_) {
    if (slot.buffer == &buffer) return &slot;
  }
  for (Slot& slot : slots_) {
    if (slot.buffer == nullptr) {
      slot.buffer = &buffer;
      return &slot;
    }
  }
  return nullptr;
}

MMRESULT Win32SoundDevice::unless_lost(MMRESULT result) {
  if (result != MMSYSERR_NODRIVER) return result;
  lost_ = true;
  return MMSYSERR_NOERROR;
}

// While the output is lost a buffer is only kept: it is prepared and written when a
// new output opens.
int Win32SoundDevice::prepare(SoundBuffer& buffer) {
  Slot* slot = slot_for(buffer);
  if (slot == nullptr) return MMSYSERR_NOMEM;
  slot->header = WAVEHDR{};
  slot->header.lpData = reinterpret_cast<LPSTR>(const_cast<uint8_t*>(buffer.data));
  slot->header.dwBufferLength = buffer.length;
  if (lost_) return MMSYSERR_NOERROR;
  return unless_lost(output_.prepare(device_, slot->header));
}

int Win32SoundDevice::write(SoundBuffer& buffer) {
  Slot* slot = slot_for(buffer);
  if (slot == nullptr) return MMSYSERR_NOMEM;
  slot->order = written_++;
  if (lost_) {
    slot->queued = true;
    return MMSYSERR_NOERROR;
  }
  const MMRESULT result = unless_lost(output_.write(device_, slot->header));
  slot->queued = result == MMSYSERR_NOERROR;
  return result;
}

// A buffer that a lost output had prepared was unprepared as that output closed,
// whether a new one is open now or not.
int Win32SoundDevice::unprepare(SoundBuffer& buffer) {
  Slot* slot = slot_for(buffer);
  if (slot == nullptr) return MMSYSERR_NOMEM;
  if (!header_has(slot->header, WHDR_PREPARED)) return MMSYSERR_NOERROR;
  return unless_lost(output_.unprepare(device_, slot->header));
}

void Win32SoundDevice::mark_played() {
  for (Slot& slot : slots_) {
    if (slot.queued && header_has(slot.header, WHDR_DONE)) {
      slot.queued = false;
      slot.buffer->done = true;
      consumed_ = true;
    }
  }
}

void Win32SoundDevice::try_reopen() {
  const DWORD now = GetTickCount();
  if (last_try_ms_ != 0 && now - last_try_ms_ < reopen_interval_ms) return;
  last_try_ms_ = now;
  if (device_ != nullptr) close_lost_output();
  if (!open_device()) return;
  lost_ = false;
  consumed_ = false;
  last_try_ms_ = 0;
  rewrite_queued();
}

// Paused, the lost output plays no more: the buffers it has played by then are
// marked played, and the reset hands back the rest, marking them done too, which
// stay queued for the new output. Once it is closed no header is prepared or done.
void Win32SoundDevice::close_lost_output() {
  output_.pause(device_);
  mark_played();
  output_.reset(device_);
  for (Slot& slot : slots_) {
    if (header_has(slot.header, WHDR_PREPARED)) output_.unprepare(device_, slot.header);
  }
  output_.close(device_);
  device_ = nullptr;
  for (Slot& slot : slots_) slot.header.dwFlags = 0;
}

void Win32SoundDevice::rewrite_queued() {
  std::array<Slot*, max_buffers> waiting_first{};
  for (size_t i = 0; i < max_buffers; ++i) waiting_first[i] = &slots_[i];
  // The queued slots first, in the order they were written.
  std::sort(waiting_first.begin(), waiting_first.end(), [](const Slot* a, const Slot* b) {
    if (!a->queued || !b->queued) return a->queued && !b->queued;
    return static_cast<int32_t>(a->order - b->order) < 0;
  });
  for (Slot* slot : waiting_first) {
    if (!slot->queued || lost_) return;
    WAVEHDR& header = slot->header;
    if (unless_lost(output_.prepare(device_, header)) == MMSYSERR_NOERROR && !lost_) {
      unless_lost(output_.write(device_, header));
    }
  }
}

void Win32SoundDevice::start_thread(void (*body)(void*), void* argument) {
  auto* start = new ThreadStart{body, argument};
  DWORD thread_id = 0;
  HANDLE thread = CreateThread(nullptr, 0, run_thread, start, 0, &thread_id);
  if (thread == nullptr) {
    delete start;  // no thread runs to take it
    return;
  }
  SetThreadPriority(thread, THREAD_PRIORITY_TIME_CRITICAL);
}

// A buffer played while the flags were looked at has set the event: the wait ends
// at once, and the flags are looked at again.
// A wait longer than the ring holds that ends without the buffer played, on an
// output that has played some, finds it stopped.
void Win32SoundDevice::wait_until_played(SoundBuffer& buffer, uint32_t limit_ms) {
  if (lost_) try_reopen();
  mark_played();
  if (buffer.done) return;
  const bool signalled = WaitForSingleObject(played_event_, limit_ms) == WAIT_OBJECT_0;
  mark_played();
  if (!signalled && !buffer.done && consumed_ && limit_ms > stall_limit_ms) lost_ = true;
  if (lost_) try_reopen();
}

void Win32SoundDevice::wait_for_wake(uint32_t limit_ms) {
  WaitForSingleObject(wake_event_, limit_ms);
}

void Win32SoundDevice::fail(const char* text, const char* caption) {
  std::fprintf(stderr, "%s: %s\n", caption, text);
  show_box_alone(text, caption);
  std::exit(1);
}

}  // namespace volmira
