#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "sound/music_player.h"

namespace volmira {

// How `render_tune` plays a tune: for at most `frames` buffers, in mono or stereo.
struct RenderSettings {
  std::optional<uint64_t> frames;
  bool mono = false;
};

// Plays `tune` through a fresh player until it is finished or the frames are out,
// and hands over what the device received of it, buffers back to back. A
// `history` plays to its end on the same player first, as another tune before it
// would: the chip keeps its counters from one tune to the next.
std::vector<uint8_t> render_tune(const uint8_t* tune, const RenderSettings& settings = {},
                                 const std::vector<uint8_t>* history = nullptr);
// The same for a tune of any setup, without a history.
std::vector<uint8_t> render_tune(ChipTune& tune, const RenderSettings& settings = {});
// As render_tune, handing each buffer to `sink` as the player submits it.
void stream_tune(ChipTune& tune, const RenderSettings& settings,
                 const std::function<void(const uint8_t*, size_t)>& sink);

// Reads a file of the disk's own tune format, as volmira-compose writes them, into
// `bytes`; on failure returns why ("cannot read ...", "... is not a tune: ...").
std::optional<std::string> read_disk_tune_file(const std::string& path,
                                               std::vector<uint8_t>& bytes);

// A tune holding these register values, one set per frame, with an empty title
// and credit line.
using RegisterValues = std::array<uint8_t, MusicPlayer::register_count>;
std::vector<uint8_t> tune_of_registers(const std::vector<RegisterValues>& frames);

}  // namespace volmira
