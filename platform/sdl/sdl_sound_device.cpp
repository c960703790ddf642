#include "platform/sdl/sdl_sound_device.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/sdl/sdl_run_report.h"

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
// A reopened output starts as the first one did, with a device period of silence
// before the buffers: a sound server just started takes a new stream's first period
// at once but may ask for the next only a second or two later, and that wait then
// holds none of the tune.
constexpr uint32_t lead_in_bytes = device_samples * 4;
// The ring holds five frames, 100 ms: a wait for its oldest longer than this finds
// a device that has stopped.
constexpr uint32_t stall_limit_ms = 100;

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
  if (keeper_.joinable()) {
    {
      std::lock_guard lock(keeper_mutex_);
      closing_ = true;
    }
    keeper_signal_.notify_all();
    keeper_.join();
    SDL_DelEventWatch(watch_event, this);
  }
  if (device_ != 0) SDL_CloseAudioDevice(device_);
}

bool SdlSoundDevice::open_output() {
  audio_init_begins_phase.reached();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || !open_device()) return false;
  driver_ = SDL_GetCurrentAudioDriver();
  SDL_AddEventWatch(watch_event, this);
  keeper_ = std::thread([this] { keep_output(); });
  audio_ready_phase.reached();
  return true;
}

bool SdlSoundDevice::open_device() {
  SDL_AudioSpec wanted{};
  wanted.freq = sample_rate;
  wanted.format = AUDIO_S16LSB;
  wanted.channels = channels;
  wanted.samples = device_samples;
  wanted.callback = pull;
  wanted.userdata = this;
  SDL_AudioSpec obtained{};
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (device == 0) return false;
  silence_ = obtained.silence;
  device_ = device;
  SDL_PauseAudioDevice(device, 0);
  return true;
}

// On the thread that reports the removal, SDL's device thread: only flags it.
int SDLCALL SdlSoundDevice::watch_event(void* device, SDL_Event* event) {
  auto& self = *static_cast<SdlSoundDevice*>(device);
  if (event->type == SDL_AUDIODEVICEREMOVED && event->adevice.iscapture == 0 &&
      event->adevice.which == self.device_) {
    self.report_lost(self.generation_);
  }
  return 0;
}

void SdlSoundDevice::report_lost(uint32_t generation) {
  {
    std::lock_guard lock(keeper_mutex_);
    if (generation != generation_) return;  // the output it saw is already replaced
    lost_ = true;
  }
  keeper_signal_.notify_all();
}

void SdlSoundDevice::keep_output() {
  std::unique_lock lock(keeper_mutex_);
  for (;;) {
    keeper_signal_.wait(lock, [this] { return lost_ || closing_; });
    if (closing_) return;
    lock.unlock();
    close_lost();
    lock.lock();
    // From here on a report is of the output about to open: one of the lost output
    // is stale, and a loss of the new one reported at once is kept for the next turn.
    lost_ = false;
    ++generation_;
    for (;;) {
      if (closing_) return;
      lock.unlock();
      const bool reopened = reopen();
      lock.lock();
      if (reopened) break;
      keeper_signal_.wait_for(lock, std::chrono::seconds(1), [this] { return closing_; });
    }
  }
}

// Once closed, the lost output's thread has ended: nothing of it plays or reports.
void SdlSoundDevice::close_lost() {
  const SDL_AudioDeviceID lost = device_.exchange(0);
  if (lost != 0) SDL_CloseAudioDevice(lost);
  lead_in_ = lead_in_bytes;
  consumed_ = false;
}

// SDL reaches a sound server through the connection its audio start made, which a
// server's end leaves dead: every try starts SDL's audio anew, with the driver the
// first output had, so that another one never takes its place meanwhile.
bool SdlSoundDevice::reopen() {
  SDL_AudioQuit();
  return SDL_AudioInit(driver_.c_str()) == 0 && open_device();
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
  const uint32_t quiet = std::min(length, lead_in_.load(std::memory_order_relaxed));
  std::memset(stream, silence_, quiet);
  stream += quiet;
  length -= quiet;
  lead_in_.fetch_sub(quiet, std::memory_order_relaxed);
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
  consumed_ = true;
  played_signal_.notify_all();
}

// A buffer queued and still unplayed at the end of a wait longer than the ring
// holds means a device that has stopped taking them, once it has taken some: a new
// stream may wait for its server's first request for a while.
void SdlSoundDevice::wait_until_played(SoundBuffer& buffer, uint32_t limit_ms) {
  const uint32_t generation = generation_;
  std::unique_lock lock(played_mutex_);
  const bool played = played_signal_.wait_for(lock, std::chrono::milliseconds(limit_ms),
                                              [&buffer] { return buffer.done.load(); });
  lock.unlock();
  const bool queued = written_.load(std::memory_order_relaxed) != played_.load();
  if (!played && queued && consumed_ && limit_ms > stall_limit_ms) report_lost(generation);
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
  auto* start = new ThreadStart{body, argument};
  SDL_Thread* thread = SDL_CreateThread(run_thread, "audio", start);
  if (thread == nullptr) {
    delete start;  // no thread runs to take it
    return;
  }
  SDL_DetachThread(thread);
}

void SdlSoundDevice::fail(const char* text, const char* caption) {
  std::fprintf(stderr, "%s: %s\n", caption, text);
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, nullptr);
  std::exit(1);
}

}  // namespace volmira
