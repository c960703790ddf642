#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>

#include "sound/sound_device.h"

namespace volmira {

// The default sound output through SDL2's queued audio: buffers are appended to
// the device's queue and count as played once the device has taken as many
// bytes from the queue as were queued up to their end. SDL converts when the
// hardware's format differs from the player's.
class SdlSoundDevice : public SoundDevice {
 public:
  SdlSoundDevice() = default;
  ~SdlSoundDevice() override;
  SdlSoundDevice(const SdlSoundDevice&) = delete;
  SdlSoundDevice& operator=(const SdlSoundDevice&) = delete;

  bool open_output() override;
  int prepare(SoundBuffer&) override { return 0; }
  int write(SoundBuffer& buffer) override;
  int unprepare(SoundBuffer&) override { return 0; }
  // The thread runs at the highest priority the system grants this process.
  void start_thread(void (*body)(void*), void* argument) override;
  void sleep_ms(uint32_t ms) override;
  // Writes "caption: text" to stderr, shows it in a message box, exits with status 1.
  [[noreturn]] void fail(const char* text, const char* caption) override;

 private:
  struct Queued {
    SoundBuffer* buffer;
    uint64_t end;  // bytes queued up to and including this buffer
  };
  void mark_played();

  // Buffers written and not yet played, oldest first; a fixed ring so that the
  // audio thread never allocates. The player keeps at most five queued.
  static constexpr uint32_t max_queued = 16;

  SDL_AudioDeviceID device_ = 0;
  uint64_t bytes_queued_ = 0;
  std::array<Queued, max_queued> queued_{};
  uint32_t oldest_ = 0;
  uint32_t queued_count_ = 0;
};

}  // namespace volmira
