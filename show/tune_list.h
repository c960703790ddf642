#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sound/chip_tune.h"

namespace volmira {

// Two lines for the information slider: a title and a credit line, at most 32
// characters each.
struct InfoLines {
  std::string title;
  std::string credit;
};

// Tunes from outside the disk, which the transport plays in order instead of the
// embedded playlist, and notices about the files they came from, which the
// information line shows first, one after another. Built before the transport takes
// it, so a show frame only reads it. Without tunes the disk plays its own.
struct TuneList {
  std::vector<std::unique_ptr<ChipTune>> tunes;
  std::vector<InfoLines> notices;
};

}  // namespace volmira
