#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "player/tune_format.h"

namespace volmira {

// A song without a length in its file plays this long, then fades.
constexpr uint32_t ay_unknown_length_frames = 3 * 60 * 50;
// The fade of a song without a length whose file gives no fade either.
constexpr uint32_t ay_unknown_length_fade_frames = 5 * 50;
// A song whose code writes no chip register in its first frames is taken for broken.
constexpr uint32_t ay_silence_frames = 10 * 50;

// One song of an AY file that could not be played, and why.
struct AySkipped {
  std::string name;
  std::string reason;
};

// Plays the songs of an AY (EMUL) file through the Z80 into `songs`, in the file's
// order: each for its length, then its fade (the amplitudes falling to 0, an
// enveloped channel's as if at full volume); a song without a length plays
// ay_unknown_length_frames, then its fade or ay_unknown_length_fade_frames. Each
// song is titled by its name and credited to the file's author. A song that writes
// no chip register in its first ay_silence_frames frames is left out, named in
// `skipped`. Returns why the file cannot be played at all, or null.
const char* read_ay(const uint8_t* data, size_t size, std::vector<TuneRecording>& songs,
                    std::vector<AySkipped>& skipped);

}  // namespace volmira
