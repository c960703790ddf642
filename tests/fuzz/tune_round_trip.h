#pragma once

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "player/tune_format.h"

namespace volmira {

// Reads fuzzer bytes with `read`; when they are taken, what was read must be a tune
// the player takes, and `write` then `read` must give it back unchanged.
template <typename Read, typename Write>
void check_tune_round_trip(const uint8_t* data, size_t size, Read read, Write write) {
  // An exactly sized copy, so that any read past the file is caught.
  const std::vector<uint8_t> file(data, data + size);
  TuneRecording tune;
  if (read(file.data(), file.size(), tune)) return;
  const auto bytes = tune_bytes_of(tune);
  if (tune_format_problem(bytes.data(), bytes.size())) std::abort();
  const auto written = write(tune);
  TuneRecording back;
  if (read(written.data(), written.size(), back)) std::abort();
  if (tune_bytes_of(back) != bytes) std::abort();
}

}  // namespace volmira
