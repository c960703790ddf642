#include "platform/sdl_sound_device.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/sdl_run_report.h"

namespace volmira {
namespace {

run_report::Phase audio_init_begins_phase{"audio init begins"};
run_report::Phase audio_ready_phase{"audio ready"};
run_report::Phase first_buffer_queued_phase{"first buffer queued"};

constexpr int sample_rate = 44100;
constexpr Uint8 channels = 2;
// About 46 ms per device period, half the 100 ms the player keeps queued: the
// device thread and the sound server wake half as often as at 1024, for 23 ms
// more between a frame's rendering and its sound.
constexpr Uint16 device_samples = 2048;

struct ThreadStart {
  void (*body)(void*);
  void* argument;
};

// Time-critical is refused to normal users on most systems; high, then normal,
// are the fall-backs, and running at normal priority is no error.
void raise_priority() {
  if (SDL_SetThreadPriority(SDL_THREAD_PRIORITY_TIME_CRITICAL) != 0) {
    SDL_SetThreadPriority(SDL_THREAD_PRIORITY_HIGH);
  }
}

int run_thread(void* data) {
  const ThreadStart start = *static_cast<ThreadStart*>(data);
  delete static_cast<ThreadStart*>(data);
  raise_priority();
  start.body(start.argument);
  return 0;
}

}  // namespace

SdlSoundDevice::~SdlSoundDevice() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
}

bool SdlSoundDevice::open_output() {
  audio_init_begins_phase.reached();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec wanted{};
  wanted.freq = sample_rate;
  wanted.format = AUDIO_S16LSB;
  wanted.channels = channels;
  wanted.samples = device_samples;
  wanted.callback = pull;
  wanted.userdata = this;
  SDL_AudioSpec obtained{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (device_ == 0) return false;
  silence_ = obtained.silence;
  SDL_PauseAudioDevice(device_, 0);
  audio_ready_phase.reached();
  return true;
}

int SdlSoundDevice::write(SoundBuffer& buffer) {
  const uint32_t written = written_.load(std::memory_order_relaxed);
  if (written - played_.load(std::memory_order_acquire) == max_queued) return -1;
  queued_[written % max_queued] = &buffer;
  written_.store(written + 1, std::memory_order_release);
  first_buffer_queued_phase.reached();
  return 0;
}

void SDLCALL SdlSoundDevice::pull(void* device, Uint8* stream, int length) {
  static_cast<SdlSoundDevice*>(device)->fill(stream, static_cast<uint32_t>(length));
}

void SdlSoundDevice::fill(Uint8* stream, uint32_t length) {
  std::array<SoundBuffer*, max_queued> finished;
  uint32_t finished_count = 0;
  uint32_t played = played_.load(std::memory_order_relaxed);
  while (length > 0 && played != written_.load(std::memory_order_acquire)) {
    SoundBuffer& buffer = *queued_[played % max_queued];
    const uint32_t taken = std::min(length, buffer.length - offset_);
    std::memcpy(stream, buffer.data + offset_, taken);
    stream += taken;
    length -= taken;
    offset_ += taken;
    if (offset_ < buffer.length) break;
    offset_ = 0;
    played_.store(++played, std::memory_order_release);
    finished[finished_count++] = &buffer;
  }
  std::memset(stream, silence_, length);
  if (finished_count > 0) mark_played(finished.data(), finished_count);
}

// A buffer is the writer's again once `played_` has moved past it and its `done`
// is set, which happens last, under the lock a waiter tests it under; one wake-up
// for all the buffers a pull finished.
void SdlSoundDevice::mark_played(SoundBuffer* const* buffers, uint32_t count) {
  {
    std::lock_guard lock(played_mutex_);
    for (uint32_t i = 0; i < count; ++i) buffers[i]->done = true;
  }
  played_signal_.notify_all();
}

void SdlSoundDevice::wait_until_played(SoundBuffer& buffer, uint32_t limit_ms) {
  std::unique_lock lock(played_mutex_);
  played_signal_.wait_for(lock, std::chrono::milliseconds(limit_ms),
                          [&buffer] { return buffer.done.load(); });
}

void SdlSoundDevice::wait_for_wake(uint32_t limit_ms) {
  std::unique_lock lock(played_mutex_);
  played_signal_.wait_for(lock, std::chrono::milliseconds(limit_ms),
                          [this] { return wake_pending_; });
  wake_pending_ = false;
}

void SdlSoundDevice::wake() {
  {
    std::lock_guard lock(played_mutex_);
    wake_pending_ = true;
  }
  played_signal_.notify_all();
}

void SdlSoundDevice::start_thread(void (*body)(void*), void* argument) {
  SDL_Thread* thread = SDL_CreateThread(run_thread, "audio", new ThreadStart{body, argument});
  if (thread) SDL_DetachThread(thread);
}

void SdlSoundDevice::fail(const char* text, const char* caption) {
  std::fprintf(stderr, "%s: %s\n", caption, text);
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, nullptr);
  std::exit(1);
}

}  // namespace volmira
