#pragma once

#include <array>
#include <cstdint>

#include "player/ay_file.h"
#include "player/import/ay_machine.h"
#include "sound/chip_tune.h"

namespace volmira {

// Where a run of a song stands at a frame's start, once the frame's interrupt is
// taken: the machine, and the amplitudes the code last wrote.
struct AySongCheckpoint {
  uint32_t frame = 0;
  AyMachineState machine;
  std::array<uint8_t, 3> amplitudes{};
};

// One run of a song of an AY file through its frames, in turn from its start: its
// Z80, whose chip writes go to the chip at its cycles, and the amplitudes they last
// set. The song plays `length` frames, then `fade`: from then on every amplitude the
// code writes, and at each frame's start the last it wrote, is scaled down to 0 over
// the fade, an enveloped channel's as if at full volume. The file and the song must
// outlive the run; nothing is allocated once it is made.
class AySongRun {
 public:
  AySongRun(const uint8_t* file, const AySong& song, const AyTiming& timing, uint32_t length,
            uint32_t fade);

  void restart();
  void run_frame(ChipBus& bus);
  // The frame run_frame runs next.
  uint32_t next_frame() const { return next_frame_; }
  // Saves where the run stands at the next frame's start, taking its interrupt;
  // false when the CPU does not take it, and then only run_frame can go on.
  bool save(AySongCheckpoint& checkpoint);
  void restore(const AySongCheckpoint& checkpoint);

 private:
  class FadingWrites;

  const uint8_t* file_;
  const AySong& song_;
  AyTiming timing_;
  uint32_t length_, fade_;
  AyMachine machine_;
  std::array<uint8_t, 3> amplitudes_{};
  uint32_t next_frame_ = 0;
  bool interrupted_ = false;  // the next frame's interrupt is taken already
};

}  // namespace volmira
