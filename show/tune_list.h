#pragma once

#include <cstdint>
#include <string>
#include <vector>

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
  std::vector<std::vector<uint8_t>> tunes;  // each in the player's format
  std::vector<InfoLines> notices;
};

}  // namespace volmira
