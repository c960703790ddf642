#pragma once

#include "player/tune_format.h"
#include "sound/chip_tune.h"

namespace volmira {

// A chip tune played through as a register recording: each frame's registers as
// its writes leave them, register 13 only in the frames that write it; the texts
// and setup go along. What falls between a frame's writes is lost, so this is for
// exporting a tune to formats of one value a frame, not for playing it.
TuneRecording chip_tune_recording(ChipTune& tune);

}  // namespace volmira
