#include <algorithm>
#include <cstring>

#include "assets/asset_lookup.h"
#include "sound/music_player.h"

namespace volmira {
namespace {

constexpr char unknown_text[] = "Unknown";
constexpr size_t frame_count_offset = 4;
constexpr size_t title_offset = 8;  // after the magic, the frame count and the unused loop frame

// Replaces the whole of `text` with the 0-terminated text at `from` (its first
// 254 characters), unless that is empty; returns the byte after the stored
// terminator, wherever that lies.
const uint8_t* take_text(const uint8_t* from, char (&text)[255]) {
  const size_t length = std::strlen(reinterpret_cast<const char*>(from));
  if (length > 0) {
    std::memset(text, 0, sizeof text);
    std::memcpy(text, from, std::min(length, sizeof text - 1));
  }
  return from + length + 1;
}

}  // namespace

void MusicPlayer::reset_tune() {
  frame_count = 0;
  std::memset(title, 0, sizeof title);
  std::memset(credit, 0, sizeof credit);
  std::memcpy(title, unknown_text, sizeof unknown_text);
  std::memcpy(credit, unknown_text, sizeof unknown_text);
  tune_data = nullptr;
  frame_index = 0;
  register_planes = nullptr;
  disk_tune.planes = nullptr;
  disk_tune.frame_count = 0;
}

void MusicPlayer::parse_tune() {
  frame_count = tune_data[frame_count_offset] | tune_data[frame_count_offset + 1] << 8;
  const uint8_t* after_title = take_text(tune_data + title_offset, title);
  register_planes = take_text(after_title, credit);
  disk_tune.planes = register_planes;
  disk_tune.frame_count = frame_count;
}

void MusicPlayer::load_tune(uint32_t asset_id) {
  load_tune_data(find_asset(static_cast<uint16_t>(asset_id)).data);
}

void MusicPlayer::load_tune_data(const uint8_t* data) {
  {
    std::lock_guard lock(frame_lock);
    reset_tune();
    tune_data = data;
    // A missing asset leaves the tune empty: it finishes at once.
    if (tune_data) parse_tune();
    start_tune(disk_tune);
  }
  device.wake();
}

void MusicPlayer::load_chip_tune(ChipTune& chip_tune) {
  {
    std::lock_guard lock(frame_lock);
    reset_tune();
    take_text(reinterpret_cast<const uint8_t*>(chip_tune.title.c_str()), title);
    take_text(reinterpret_cast<const uint8_t*>(chip_tune.credit.c_str()), credit);
    frame_count = chip_tune.frame_count;
    start_tune(chip_tune);
  }
  device.wake();
}

// With the frame lock held: plays `chip_tune` from its first frame, dropping the
// sound of the last tune not yet queued.
void MusicPlayer::start_tune(ChipTune& chip_tune) {
  tune = &chip_tune;
  pace.start(chip_tune.setup);
  const ChipSetup& setup = chip_tune.setup;
  if (setup.layout != tables_setup.layout || setup.volumes != tables_setup.volumes) {
    tables_setup = setup;
    build_tune_level_tables();
  }
  slot_fill = 0;
  seek_request = no_seek;
  stopped = false;
  finished = false;
}

void MusicPlayer::stop() {
  std::lock_guard lock(frame_lock);
  stopped = true;
  seek_request = no_seek;
  frame_index = 0;
  for (int reg : {8, 9, 10}) registers[reg] = 0;
}

}  // namespace volmira
