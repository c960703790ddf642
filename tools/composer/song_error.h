#pragma once

#include <stdexcept>
#include <string>

namespace volmira::composer {

// A fault in a song source, with the line it was found on (0 when it concerns
// the song as a whole, such as its length).
struct SongError : std::runtime_error {
  SongError(int line, const std::string& message)
      : std::runtime_error(line > 0 ? "line " + std::to_string(line) + ": " + message : message),
        line(line) {}
  int line;
};

}  // namespace volmira::composer
