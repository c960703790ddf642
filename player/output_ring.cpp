#include <cstring>

#include "sound/music_player.h"

namespace volmira {
namespace {

// The device ends a wait for the oldest slot as soon as it has played it, which a
// working device does within the 100 ms the ring holds, however long its own
// periods; should it never signal, the ring still looks again after this long.
constexpr uint32_t played_wait_limit_ms = 250;
constexpr char buffer_call_caption[] = "shit!";

uint32_t next_slot(const MusicPlayer& player, uint32_t slot) {
  return slot + 1 == player.ring_size ? 0 : slot + 1;
}

bool ring_empty(const MusicPlayer& player) {
  return player.ring_read == player.ring_write;
}

bool ring_full(const MusicPlayer& player) {
  return next_slot(player, player.ring_write) == player.ring_read;
}

// Releases played slots strictly in ring order: the first slot still playing
// stops the reclaim, whatever follows it. `done` is set by the device at any
// time, so it is read afresh on every test.
void reclaim_played(MusicPlayer& player) {
  while (!ring_empty(player) && player.wave_headers[player.ring_read].done) {
    if (player.device.unprepare(player.wave_headers[player.ring_read]) != 0) {
      player.device.fail("waveOutUnprepareHeader()", buffer_call_caption);
    }
    player.ring_read = next_slot(player, player.ring_read);
  }
}

}  // namespace

void MusicPlayer::open_output() {
  ring_size = ring_slots;
  frame_bytes = slot_bytes;
  ring_write = 0;
  ring_read = 0;
  if (!device.open_output()) device.fail("waveOutOpen FAILED!", "bug...");
}

void MusicPlayer::start_audio_thread() {
  device.start_thread(audio_thread_loop, this);
}

void MusicPlayer::wait_for_ring_room() {
  reclaim_played(*this);
  while (ring_full(*this)) {
    device.wait_until_played(wave_headers[ring_read], played_wait_limit_ms);
    reclaim_played(*this);
  }
}

void MusicPlayer::submit_frame() {
  wait_for_ring_room();
  std::memcpy(ring_storage[ring_write] + slot_fill, frame_buffer, frame_bytes);
  slot_fill += frame_bytes;
  if (slot_fill >= slot_bytes) queue_slot();
}

void MusicPlayer::queue_slot() {
  if (slot_fill == 0) return;
  SoundBuffer& header = wave_headers[ring_write];
  header.data = ring_storage[ring_write];
  header.length = slot_fill;
  header.done = false;
  if (device.prepare(header) != 0) device.fail("waveOutPrepareHeader()", buffer_call_caption);
  if (device.write(header) != 0) device.fail("waveOutWrite()", buffer_call_caption);
  ring_write = next_slot(*this, ring_write);
  slot_fill = 0;
}

}  // namespace volmira
