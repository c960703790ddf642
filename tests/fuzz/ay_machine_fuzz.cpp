// An AY (EMUL) file as the playlist starts it: the container read, then each of its
// first songs loaded into the Z80, its init run and 50 frames played, whatever its
// code does. At the first frame from the tenth on whose interrupt the CPU takes,
// its state is saved and restored into a second machine, which must then write the
// chip exactly as the first does, frame for frame.

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <tuple>
#include <vector>

#include "player/ay_file.h"
#include "player/import/ay_machine.h"

namespace {

constexpr size_t songs_played = 2;
constexpr int frames_played = 50;
constexpr int first_frame_saved = 10;

class Log : public volmira::AyPortWrites {
 public:
  void write(uint32_t tstate, uint8_t reg, uint8_t value) override {
    writes.emplace_back(tstate, reg, value);
  }
  std::vector<std::tuple<uint32_t, uint8_t, uint8_t>> writes;
};

// The frames the second machine runs from the state saved write as the first's.
void play_and_compare(const std::vector<uint8_t>& bytes, const volmira::AySong& song) {
  const volmira::AyTiming& timing = volmira::zx_spectrum_128_timing;
  volmira::AyMachine machine, restored;
  auto state = std::make_unique<volmira::AyMachineState>();
  machine.start(bytes.data(), song, timing);
  bool saved = false;
  for (int f = 0; f < frames_played; ++f) {
    machine.take_interrupt();
    bool just_restored = false;
    if (!saved && f >= first_frame_saved && machine.save_state(*state)) {
      restored.start(bytes.data(), song, timing);
      restored.restore_state(*state);
      saved = just_restored = true;
    }
    Log first;
    machine.run_rest_of_frame(first);
    if (!saved) continue;
    Log second;
    if (!just_restored) restored.take_interrupt();
    restored.run_rest_of_frame(second);
    if (first.writes != second.writes || machine.played_beeper() != restored.played_beeper()) {
      std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  volmira::AyFile file;
  if (volmira::read_ay_file(bytes.data(), bytes.size(), file)) return 0;
  for (size_t s = 0; s < file.songs.size() && s < songs_played; ++s) {
    play_and_compare(bytes, file.songs[s]);
  }
  return 0;
}
