#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "player/tune_format.h"

namespace volmira {

// One frame of the chip's 14 registers, register 13 envelope_not_written when the
// frame does not restart the envelope.
using RegisterFrame = std::array<uint8_t, tune_register_planes>;

// The most frames a replay routine is run for: 87 minutes at 50 Hz. A song that has
// not ended by then is cut there, which bounds the work a hostile module can ask for.
constexpr size_t replay_max_frames = 4 * tune_max_frames;

// Runs a replay routine frame by frame into a recording: `next_frame(frame)` fills a
// frame and returns false once the song has ended (the frame is then not taken). A
// song cut at replay_max_frames says so in the recording's notice.
template <class Replay>
void record_replay(Replay& replay, TuneRecording& recording) {
  std::vector<RegisterFrame> frames;
  RegisterFrame frame{};
  while (replay.next_frame(frame)) {
    if (frames.size() == replay_max_frames) {
      recording.notice = "plays its first " + std::to_string(replay_max_frames) +
                         " frames, where the song goes on";
      break;
    }
    frames.push_back(frame);
  }
  recording.frame_count = static_cast<uint32_t>(frames.size());
  recording.planes.resize(tune_register_planes * frames.size());
  for (size_t f = 0; f < frames.size(); ++f) {
    for (size_t reg = 0; reg < tune_register_planes; ++reg)
      recording.value(reg, f) = frames[f][reg];
  }
}

}  // namespace volmira
