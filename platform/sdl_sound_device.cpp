#include "platform/sdl_sound_device.h"

#include <cstdio>
#include <cstdlib>

#include "platform/sdl_run_report.h"

namespace volmira {
namespace {

run_report::Phase audio_init_begins_phase{"audio init begins"};
run_report::Phase audio_ready_phase{"audio ready"};
run_report::Phase first_buffer_queued_phase{"first buffer queued"};

constexpr int sample_rate = 44100;
constexpr Uint8 channels = 2;
constexpr Uint16 device_samples = 1024;  // about 23 ms per device period, below the 100 ms queued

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
  SDL_AudioSpec obtained{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (device_ == 0) return false;
  SDL_PauseAudioDevice(device_, 0);
  audio_ready_phase.reached();
  return true;
}

int SdlSoundDevice::write(SoundBuffer& buffer) {
  mark_played();
  if (queued_count_ == max_queued) return -1;
  if (SDL_QueueAudio(device_, buffer.data, buffer.length) != 0) return -1;
  bytes_queued_ += buffer.length;
  queued_[(oldest_ + queued_count_) % max_queued] = {&buffer, bytes_queued_};
  ++queued_count_;
  first_buffer_queued_phase.reached();
  return 0;
}

void SdlSoundDevice::mark_played() {
  if (queued_count_ == 0) return;
  const uint64_t consumed = bytes_queued_ - SDL_GetQueuedAudioSize(device_);
  while (queued_count_ > 0 && queued_[oldest_].end <= consumed) {
    queued_[oldest_].buffer->done = true;
    oldest_ = (oldest_ + 1) % max_queued;
    --queued_count_;
  }
}

void SdlSoundDevice::start_thread(void (*body)(void*), void* argument) {
  SDL_Thread* thread = SDL_CreateThread(run_thread, "audio", new ThreadStart{body, argument});
  if (thread) SDL_DetachThread(thread);
}

void SdlSoundDevice::sleep_ms(uint32_t ms) {
  SDL_Delay(ms);
  mark_played();
}

void SdlSoundDevice::fail(const char* text, const char* caption) {
  std::fprintf(stderr, "%s: %s\n", caption, text);
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, nullptr);
  std::exit(1);
}

}  // namespace volmira
