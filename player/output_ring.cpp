#include "sound/music_player.h"

namespace volmira {

void MusicPlayer::open_output() {
  ring_size = ring_slots;
  frame_bytes = slot_bytes;
  ring_write = 0;
  ring_read = 0;
  if (!device.open_output()) device.fail("waveOutOpen FAILED!", "bug...");
}

}  // namespace volmira
