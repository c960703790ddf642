#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/headless_sound_device.h"
#include "sound/music_player.h"

namespace volmira {

// Plays the tune loaded into `player` until it is finished or `frames` buffers
// are out, and hands over what the device received, buffers back to back.
std::vector<uint8_t> play_loaded_tune(MusicPlayer& player, HeadlessSoundDevice& device,
                                      std::optional<uint64_t> frames = std::nullopt);

// Reads a whole file into `bytes`; on failure returns why ("cannot read ...").
std::optional<std::string> read_file_bytes(const std::string& path, std::vector<uint8_t>& bytes);

// Reads a tune file into `bytes`; on failure returns why ("cannot read ...",
// "... is not a tune: ...").
std::optional<std::string> read_tune_file(const std::string& path, std::vector<uint8_t>& bytes);

// A tune holding these register values, one set per frame, with an empty title
// and credit line.
using RegisterValues = std::array<uint8_t, MusicPlayer::register_count>;
std::vector<uint8_t> tune_of_registers(const std::vector<RegisterValues>& frames);

}  // namespace volmira
