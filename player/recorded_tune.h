#pragma once

#include "player/tune_format.h"
#include "sound/recorded_frames.h"

namespace volmira {

// A tune read from a file, played from its own copy of the recording at the
// recording's clock and rate, with the recording's Atari effects.
class RecordedTune : public RecordedFrames {
 public:
  explicit RecordedTune(TuneRecording recording);

  void write_frame(uint32_t frame, ChipBus& bus) override;
  const TuneRecording& recording() const { return recording_; }

 private:
  TuneRecording recording_;
  AtariEffectPlayer effects_;
};

}  // namespace volmira
