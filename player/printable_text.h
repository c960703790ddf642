#pragma once

#include <string>

namespace volmira {

// A text from a file with each control character (a 0 byte too) made a space, so
// that it shows on one line and ends nowhere but at its end.
inline std::string printable_text(std::string chars) {
  for (char& c : chars) {
    if (static_cast<unsigned char>(c) < ' ') c = ' ';
  }
  return chars;
}

}  // namespace volmira
