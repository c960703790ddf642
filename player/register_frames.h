#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "player/tune_format.h"

namespace volmira {

// One frame of the chip's 14 registers, register 13 envelope_not_written when the
// frame does not restart the envelope.
using RegisterFrame = std::array<uint8_t, tune_register_planes>;

// The most frames a replay routine is run for: four tunes' worth. A song that has
// not ended by then is cut there, which bounds the work a hostile module can ask for.
constexpr size_t replay_max_frames = 4 * tune_max_frames;

// Runs a replay routine frame by frame into a recording: `next_frame(frame)` fills a
// frame and returns false once the song has ended (the frame is then not taken).
// The recording keeps the first tune_max_frames and counts those after.
template <class Replay>
void record_replay(Replay& replay, TuneRecording& recording) {
  std::vector<RegisterFrame> frames;
  uint64_t run = 0;
  RegisterFrame frame{};
  while (run < replay_max_frames && replay.next_frame(frame)) {
    if (frames.size() < tune_max_frames) frames.push_back(frame);
    ++run;
  }
  recording.frame_count = static_cast<uint32_t>(frames.size());
  recording.frames_left_out = run - frames.size();
  recording.planes.resize(tune_register_planes * frames.size());
  for (size_t f = 0; f < frames.size(); ++f) {
    for (size_t reg = 0; reg < tune_register_planes; ++reg)
      recording.value(reg, f) = frames[f][reg];
  }
}

}  // namespace volmira
