#include "player/recorded_tune.h"

#include <utility>

namespace volmira {

RecordedTune::RecordedTune(TuneRecording recording) : recording_(std::move(recording)) {
  setup = recording_.setup;
  frame_count = recording_.frame_count;
  title = recording_.title;
  credit = recording_.credit;
  planes = recording_.planes.data();
}

void RecordedTune::write_frame(uint32_t frame, ChipBus& bus) {
  const bool has_effects = recording_.effects.coding != EffectCoding::none;
  write_registers(frame, bus, has_effects ? effects_.play(recording_, frame, bus) : 0);
}

}  // namespace volmira
