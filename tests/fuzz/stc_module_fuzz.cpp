// A STC module as the disk's playlist takes it: played by the replay routine into a
// recording, or refused; what is taken is a tune the player takes.

#include <cstdlib>
#include <vector>

#include "player/stc_module.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // An exactly sized copy, so that any read past the module is caught.
  const std::vector<uint8_t> file(data, data + size);
  volmira::TuneRecording tune;
  if (volmira::read_stc(file.data(), file.size(), tune)) return 0;
  const std::vector<uint8_t> bytes = volmira::tune_bytes_of(tune);
  if (volmira::tune_format_problem(bytes.data(), bytes.size())) std::abort();
  return 0;
}
