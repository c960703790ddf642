#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "player/tune_format.h"

namespace volmira {

// The same effects, or, from a recording without any, a file coding none.
inline bool same_effects(const AtariEffects& read, const AtariEffects& back) {
  if (read.coding == EffectCoding::none) {
    return back.digidrums.empty() && std::all_of(back.timer_counts.begin(), back.timer_counts.end(),
                                                 [](uint8_t c) { return c == 0; });
  }
  return read.coding == back.coding && read.timer_counts == back.timer_counts &&
         read.digidrums == back.digidrums;
}

inline bool same_recording(const TuneRecording& a, const TuneRecording& b) {
  return a.title == b.title && a.credit == b.credit && a.frame_count == b.frame_count &&
         a.planes == b.planes && a.setup.clock_hz == b.setup.clock_hz &&
         a.setup.rate.frames == b.setup.rate.frames &&
         a.setup.rate.seconds == b.setup.rate.seconds && same_effects(a.effects, b.effects);
}

// What a reader took must be a recording the chip plays and, when short enough, a
// tune of the disk's own format.
inline void check_playable(const TuneRecording& tune) {
  if (chip_setup_problem(tune.setup)) std::abort();
  if (tune.planes.size() != tune_register_planes * tune.frame_count) std::abort();
  if (tune.frame_count <= tune_max_frames) {
    const auto bytes = tune_bytes_of(tune);
    if (tune_format_problem(bytes.data(), bytes.size())) std::abort();
  }
}

// Reads fuzzer bytes with `read`; when they are taken, what was read must be
// playable (check_playable), and `write` then `read` must give it back unchanged.
template <typename Read, typename Write>
void check_tune_round_trip(const uint8_t* data, size_t size, Read read, Write write) {
  // An exactly sized copy, so that any read past the file is caught.
  const std::vector<uint8_t> file(data, data + size);
  TuneRecording tune;
  if (read(file.data(), file.size(), tune)) return;
  check_playable(tune);
  const auto written = write(tune);
  TuneRecording back;
  if (read(written.data(), written.size(), back)) std::abort();
  if (!same_recording(tune, back)) std::abort();
}

}  // namespace volmira
