// A STC module as the disk's playlist takes it: played by the replay routine into a
// recording, or refused; what is taken is a recording the player plays.

#include <cstdlib>
#include <vector>

#include "player/stc_module.h"
#include "sound/chip_tune.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // An exactly sized copy, so that any read past the module is caught.
  const std::vector<uint8_t> file(data, data + size);
  volmira::TuneRecording tune;
  if (volmira::read_stc(file.data(), file.size(), tune)) return 0;
  if (tune.frame_count == 0 || tune.frame_count > volmira::recording_max_frames ||
      tune.planes.size() != volmira::tune_register_planes * tune.frame_count ||
      volmira::chip_setup_problem(tune.setup)) {
    std::abort();
  }
  return 0;
}
