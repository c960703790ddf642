#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>

#include "sound/sound_device.h"

namespace volmira {

// The buffers a device has been given and not yet played, oldest first. On a
// virtual clock each plays for 20 ms of it, one after the other, as a real device
// would play them. Not locked: a device shared between threads holds its own lock.
class QueuedPlayback {
 public:
  static constexpr uint32_t buffer_ms = 20;  // one tune frame of sound

  // Queues the buffer to play after the others, from `now_ms` at the earliest.
  void queue(SoundBuffer& buffer, uint64_t now_ms) {
    end_ms_ = std::max(end_ms_, now_ms) + buffer_ms;
    queued_.push_back({&buffer, end_ms_});
  }
  // Marks played every buffer whose time is over by `now_ms`.
  void play_due(uint64_t now_ms) {
    while (!queued_.empty() && queued_.front().played_at <= now_ms) play_oldest();
  }
  // Marks the oldest buffer played, whatever the clock says.
  void play_oldest() {
    if (queued_.empty()) return;
    queued_.front().buffer->done = true;
    queued_.pop_front();
  }

 private:
  struct Queued {
    SoundBuffer* buffer;
    uint64_t played_at;
  };
  std::deque<Queued> queued_;
  uint64_t end_ms_ = 0;  // when the last queued buffer will have played
};

}  // namespace volmira
