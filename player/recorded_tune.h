#pragma once

#include "player/tune_format.h"
#include "sound/recorded_frames.h"

namespace volmira {

// A tune read from a file, played from its own copy of the recording at the
// recording's clock and rate.
class RecordedTune : public RecordedFrames {
 public:
  explicit RecordedTune(TuneRecording recording);

  const TuneRecording& recording() const { return recording_; }

 private:
  TuneRecording recording_;
};

}  // namespace volmira
