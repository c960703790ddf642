// An AY (EMUL) file as the playlist starts it: the container read, then each of its
// first songs loaded into the Z80, its init run and 50 frames played, whatever its
// code does.

#include <cstddef>
#include <vector>

#include "player/ay_file.h"
#include "player/import/ay_machine.h"

namespace {

constexpr size_t songs_played = 2;
constexpr int frames_played = 50;

class Discard : public volmira::AyPortWrites {
 public:
  void write(uint32_t, uint8_t, uint8_t) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  volmira::AyFile file;
  if (volmira::read_ay_file(bytes.data(), bytes.size(), file)) return 0;
  volmira::AyMachine machine;
  Discard writes;
  for (size_t s = 0; s < file.songs.size() && s < songs_played; ++s) {
    machine.start(bytes.data(), file.songs[s], volmira::zx_spectrum_128_timing);
    for (int f = 0; f < frames_played; ++f) machine.run_frame(writes);
  }
  return 0;
}
