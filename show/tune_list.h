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

// Tune files from outside the disk, listed by their names and first bytes, which
// the transport plays in order instead of the embedded playlist, and notices about
// the files given, which the information line shows first, one after another. A
// list without files changes nothing that plays: its notices say why. A list that
// continues the one before holds its files first, then more: the tune playing goes
// on. Built before the transport takes it, so a show frame only reads it and marks
// the files found unplayable when they came to play.
struct TuneList {
  std::vector<std::string> files;
  std::vector<InfoLines> notices;
  std::vector<uint8_t> unplayable;  // one mark per file
  bool continues = false;
};

// A tune file read whole when it comes to play: its tunes as the chip plays them
// (one, or an AY file's songs), none when it cannot be played, and the notices about
// it (why not, or what was left out), which the information line shows before the
// tune's own lines.
struct ReadTune {
  std::vector<std::unique_ptr<ChipTune>> tunes;
  std::vector<InfoLines> notices;
};

}  // namespace volmira
