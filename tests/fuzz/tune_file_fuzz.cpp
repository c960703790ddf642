// A tune file as volmira-render --file takes it: the format check, and for bytes
// it accepts, the player loading them and playing their first frames.

#include <vector>

#include "player/tune_format.h"
#include "tools/tunes/tune_playback.h"

namespace {

// Enough frames to pass every register plane through the chip; the rest only repeat.
constexpr uint64_t frames_played = 64;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (volmira::tune_format_problem(data, size)) return 0;
  // An exactly sized copy, so that any read past the tune is caught.
  const std::vector<uint8_t> tune(data, data + size);
  volmira::render_tune(tune.data(), {.frames = frames_played});
  return 0;
}
