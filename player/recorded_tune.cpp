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

}  // namespace volmira
