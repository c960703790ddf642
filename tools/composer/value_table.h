#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "player/tune_format.h"

namespace volmira::composer {

// Each row lasts at least one of the tune's frames: no table or track longer than
// a tune is ever played to its end, and a longer one is refused before it fills
// the memory.
constexpr int64_t longest_sequence = tune_max_frames;

// Per-frame values of an instrument or ornament: after the last value the table
// goes on from `loop` for ever, or holds its last value when there is no loop.
struct ValueTable {
  std::vector<int> values;
  int loop = -1;  // index of the first looped value, -1 for none

  int at(int frame) const;
  // Frames before the table starts repeating or holding.
  int length() const { return static_cast<int>(values.size()); }
  bool loops() const { return loop >= 0; }
};

// Reads one value word (without repeat or range); throws std::invalid_argument.
using ValueReader = std::function<int(std::string_view)>;

int read_number(std::string_view word);

// Builds a table from words: "v", "v*n", "a..b", "a..b*n" and one "|" loop mark.
// `read` turns a single word into a value; ranges are numeric only.
ValueTable read_value_table(const std::vector<std::string>& words, const ValueReader& read);

}  // namespace volmira::composer
