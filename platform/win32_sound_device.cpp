#include "platform/win32_sound_device.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace volmira {
namespace {

constexpr WORD channels = 2;
constexpr DWORD sample_rate = 44100;
constexpr WORD bits_per_sample = 16;
constexpr WORD block_align = channels * bits_per_sample / 8;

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

// The device sets WHDR_DONE from a thread of its own: the flag is read from
// memory every time.
bool header_done(const WAVEHDR& header) {
  const DWORD flags = *static_cast<const volatile DWORD*>(&header.dwFlags);
  std::atomic_thread_fence(std::memory_order_acquire);
  return (flags & WHDR_DONE) != 0;
}

}  // namespace

// Both events reset themselves when a wait ends on them: each setting ends one wait,
// the one under way or the next.
Win32SoundDevice::Win32SoundDevice() : wake_event_(CreateEventA(nullptr, FALSE, FALSE, nullptr)) {}

bool Win32SoundDevice::open_output() {
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = channels;
  format.nSamplesPerSec = sample_rate;
  format.nAvgBytesPerSec = sample_rate * block_align;
  format.nBlockAlign = block_align;
  format.wBitsPerSample = bits_per_sample;
  format.cbSize = 0;
  played_event_ = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  if (played_event_ == nullptr) return false;
  return waveOutOpen(&device_, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(played_event_), 0,
                     CALLBACK_EVENT) == MMSYSERR_NOERROR;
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

int Win32SoundDevice::prepare(SoundBuffer& buffer) {
  Slot* slot = slot_for(buffer);
  if (slot == nullptr) return MMSYSERR_NOMEM;
  slot->header = WAVEHDR{};
  slot->header.lpData = reinterpret_cast<LPSTR>(const_cast<uint8_t*>(buffer.data));
  slot->header.dwBufferLength = buffer.length;
  return waveOutPrepareHeader(device_, &slot->header, sizeof slot->header);
}

int Win32SoundDevice::write(SoundBuffer& buffer) {
  Slot* slot = slot_for(buffer);
  if (slot == nullptr) return MMSYSERR_NOMEM;
  const MMRESULT result = waveOutWrite(device_, &slot->header, sizeof slot->header);
  slot->queued = result == MMSYSERR_NOERROR;
  return result;
}

int Win32SoundDevice::unprepare(SoundBuffer& buffer) {
  Slot* slot = slot_for(buffer);
  if (slot == nullptr) return MMSYSERR_NOMEM;
  return waveOutUnprepareHeader(device_, &slot->header, sizeof slot->header);
}

void Win32SoundDevice::mark_played() {
  for (Slot& slot : slots_) {
    if (slot.queued && header_done(slot.header)) {
      slot.queued = false;
      slot.buffer->done = true;
    }
  }
}

void Win32SoundDevice::start_thread(void (*body)(void*), void* argument) {
  DWORD thread_id = 0;
  HANDLE thread =
      CreateThread(nullptr, 0, run_thread, new ThreadStart{body, argument}, 0, &thread_id);
  if (thread != nullptr) SetThreadPriority(thread, THREAD_PRIORITY_TIME_CRITICAL);
}

// A buffer played while the flags were looked at has set the event: the wait ends
// at once, and the flags are looked at again.
void Win32SoundDevice::wait_until_played(SoundBuffer& buffer, uint32_t limit_ms) {
  mark_played();
  if (buffer.done) return;
  WaitForSingleObject(played_event_, limit_ms);
  mark_played();
}

void Win32SoundDevice::wait_for_wake(uint32_t limit_ms) {
  WaitForSingleObject(wake_event_, limit_ms);
}

void Win32SoundDevice::fail(const char* text, const char* caption) {
  std::fprintf(stderr, "%s: %s\n", caption, text);
  MessageBoxA(nullptr, text, caption, MB_OK);
  std::exit(1);
}

}  // namespace volmira
