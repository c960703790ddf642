// Any file as volmira-render --file takes it, LHA archives unpacked through
// liblhasa included: either a reason it is refused or a recording the chip plays.

#include <vector>

#include "player/import/tune_file.h"
#include "tests/fuzz/tune_round_trip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> file(data, data + size);
  volmira::TuneFile read;
  if (volmira::read_tune_file(file, read)) return 0;
  volmira::check_playable(read.recording);
  return 0;
}
