// A PSG file as volmira-render --file takes it: read into a tune, or refused; what
// is read comes back unchanged through the disk's own PSG writer.

#include "player/psg_tune.h"
#include "tests/fuzz/tune_round_trip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  volmira::check_tune_round_trip(data, size, volmira::read_psg, volmira::psg_file);
  return 0;
}
