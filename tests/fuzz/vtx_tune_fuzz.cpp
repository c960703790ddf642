// A VTX file as volmira-render --file takes it, its frames unpacked through
// liblhasa: either a reason it is refused, or a recording the chip plays, looping
// to one of its frames.

#include <cstdlib>
#include <vector>

#include "player/import/vtx_tune.h"
#include "tests/fuzz/tune_round_trip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // An exactly sized copy, so that any read past the file is caught.
  const std::vector<uint8_t> file(data, data + size);
  volmira::TuneRecording tune;
  if (volmira::read_vtx(file.data(), file.size(), tune)) return 0;
  volmira::check_playable(tune);
  if (tune.frame_count > 0 && tune.loop_frame >= tune.frame_count) std::abort();
  return 0;
}
