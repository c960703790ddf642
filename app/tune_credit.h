#pragma once

#include <string_view>

namespace volmira {

// A tune's credit line read for the media controls: the artist after "by " and
// the album after " for ", each up to the next " for ", " in ", ",", " -" or
// " (", e.g. "Music by KVR for Volmira in 2026" gives "KVR" and "Volmira". A line
// without "by " is the artist's whole; one without " for " names no album. Both
// are views into the line.
struct TuneCredit {
  std::string_view artist;
  std::string_view album;
};

TuneCredit read_tune_credit(std::string_view credit);

// The text without the spaces that pad it on the right.
std::string_view without_padding(std::string_view text);

}  // namespace volmira
