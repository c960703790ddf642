#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "tools/composer/song.h"

namespace volmira::composer {

constexpr int register_count = 14;
constexpr uint8_t no_envelope_restart = 255;  // register 13 left alone in this frame
constexpr int longest_tail = 500;             // frames after the written music
constexpr int leading_silence_limit = 100;    // 2 s of frames

using RegisterFrame = std::array<uint8_t, register_count>;

struct Rendering {
  std::vector<RegisterFrame> frames;  // exactly song.frames
  int written_frames = 0;             // frames taken by the order list
};

// Plays the order list into chip register values, one set per frame, and fits
// the result to the song's frame count; throws SongError when it cannot.
Rendering render_song(const Song& song);

}  // namespace volmira::composer
