#pragma once

#include <string>

#include "tools/composer/song.h"

namespace volmira::composer {

// Reads a song source (the format of tools/composer/FORMAT.md); throws
// SongError naming the line of the first fault.
Song parse_song(const std::string& text);

}  // namespace volmira::composer
