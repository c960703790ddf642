#include "tools/composer/tune_writer.h"

#include "player/tune_format.h"

namespace volmira::composer {

std::vector<uint8_t> tune_asset_bytes(const Song& song, const std::vector<RegisterFrame>& frames) {
  TuneRecording tune;
  tune.title = song.title;
  tune.credit = song.credit;
  tune.loop_frame = static_cast<uint16_t>(song.loop_frame);
  tune.frame_count = static_cast<uint32_t>(frames.size());
  for (size_t reg = 0; reg < register_count; ++reg) {
    for (const RegisterFrame& frame : frames) tune.planes.push_back(frame[reg]);
  }
  return tune_bytes_of(tune);
}

}  // namespace volmira::composer
