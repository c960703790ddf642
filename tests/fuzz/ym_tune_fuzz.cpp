// A YM file as volmira-render --file takes it: read into a tune, or refused; what
// is read comes back unchanged through the disk's own YM6 writer.

#include "player/ym_tune.h"
#include "tests/fuzz/tune_round_trip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  volmira::check_tune_round_trip(data, size, volmira::read_ym,
                                 [](const auto& tune) { return volmira::ym_file(tune, ""); });
  return 0;
}
