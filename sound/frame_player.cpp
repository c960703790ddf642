#include <cstring>

#include "sound/music_player.h"

namespace volmira {
namespace {

constexpr uint32_t positions_per_sample = 64;
constexpr uint32_t sample_bytes = 4;
constexpr uint32_t flush_positions = 128;  // one kernel span past the frame completes its samples
// Stopped or finished, the thread waits for the main thread to wake it with a tune;
// should a wake be missed, it still looks again within a tune frame.
constexpr uint32_t idle_wait_limit_ms = 20;

// Whether the next attempt will render and submit a frame.
bool frame_pending(MusicPlayer& player) {
  std::lock_guard lock(player.frame_lock);
  return !player.stopped && !player.finished && player.frame_index < player.frame_count;
}

}  // namespace

void MusicPlayer::play_frame() {
  // Room in the ring is awaited outside the lock, so that the attempt's submission
  // finds it at once and the main thread never waits for the device. Only this
  // thread fills the ring, so the room stays.
  if (frame_pending(*this)) wait_for_ring_room();
  // The main thread's tune and table changes wait for a whole attempt.
  std::lock_guard lock(frame_lock);
  make_requested_seek();
  if (stopped || finished) return;
  if (!(frame_index < frame_count)) {
    queue_slot();
    finished = true;
    return;
  }
  render_frame();
  submit_frame();
  ++frame_index;
  tune->prepare_seeks();
}

void MusicPlayer::render_frame() {
  pace.begin_frame();
  frame_positions = positions_per_sample * pace.samples;
  frame_bytes = sample_bytes * pace.samples;
  std::memset(frame_buffer, 0, frame_bytes);
  ticks_done = 0;
  position = 0;
  next_left = next_right = open_left = open_right = 0;
  now = frame_time;

  tune->write_frame(frame_index, frame_writer);
  run_chip_to(pace.ticks);

  if (position < frame_positions + flush_positions) render_to(frame_positions + flush_positions);
  // Word 0 lacks the half of its window that lay in the previous frame.
  frame_buffer[0] = frame_buffer[1];
  pace.end_frame();
}

void MusicPlayer::audio_thread_loop(void* player) {
  auto& self = *static_cast<MusicPlayer*>(player);
  for (;;) {
    self.play_frame();
    if (self.stopped || self.finished) {
      self.device.wait_for_wake(idle_wait_limit_ms);
    } else {
      self.device.rest_after_frame();
    }
  }
}

}  // namespace volmira
