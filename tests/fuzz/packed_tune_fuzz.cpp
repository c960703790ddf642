// Any file as volmira-render --file takes it, LHA archives unpacked through
// liblhasa included: either a reason it is refused or a tune the player takes.

#include <cstdlib>
#include <vector>

#include "player/import/tune_file.h"
#include "player/tune_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> file(data, data + size);
  volmira::TuneFile read;
  if (volmira::read_tune_file(file, read)) return 0;
  const std::vector<uint8_t> tune = volmira::tune_bytes_of(read.recording);
  if (volmira::tune_format_problem(tune.data(), tune.size())) std::abort();
  return 0;
}
