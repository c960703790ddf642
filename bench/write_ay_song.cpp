// Writes an AY song for bench/desktop_bench.sh to play as a user's file: the
// benchmarks' player routine (bench/working_ay_song.h) replaying the first minute
// of tune 114's registers, so that it sounds, and the show meets it, as the YM file
// of that tune the bench plays beside it.
//   write_ay_song FILE
#include <algorithm>
#include <string>
#include <vector>

#include "app/program_options.h"
#include "assets/asset_lookup.h"
#include "bench/working_ay_song.h"
#include "platform/program_arguments.h"
#include "player/tune_format.h"
#include "tools/files/file_bytes.h"

namespace volmira {
namespace {

constexpr ProgramText program = {
    "write_ay_song",
    "usage: write_ay_song FILE\n"
    "Writes to FILE an AY file of one song whose player routine takes about 10000\n"
    "T-states a frame and writes the registers of the first minute of tune 114.\n"
    "\n"
    "  --help     show this text\n"
    "  --version  show the version\n"};

constexpr uint16_t replayed_tune = 114;

// The tune's first frames, 14 registers a frame.
std::vector<uint8_t> first_frames(const TuneRecording& tune, uint32_t count) {
  std::vector<uint8_t> frames;
  for (uint32_t frame = 0; frame < count; ++frame) {
    for (size_t reg = 0; reg < tune_register_planes; ++reg)
      frames.push_back(tune.value(reg, frame));
  }
  return frames;
}

}  // namespace
}  // namespace volmira

int main(int argc, char** argv) {
  using namespace volmira;
  const std::vector<std::string> args = volmira::program_arguments(argc, argv);
  if (const auto status = answer_positional_only(args, program, 1, 1)) return *status;
  const TuneRecording tune = tune_recording(find_asset(replayed_tune).data);
  const std::vector<uint8_t> bytes =
      working_ay_song(first_frames(tune, std::min(tune.frame_count, working_song_max_frames)));
  return write_file_parts(args[0], {bytes}) ? 0 : 1;
}
