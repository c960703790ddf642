// Song source text from anywhere: parsed, and rendered when it parses, or
// refused with a SongError; nothing else may happen.

#include <string>

#include "tools/composer/song_error.h"
#include "tools/composer/song_parser.h"
#include "tools/composer/song_renderer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const volmira::composer::Song song =
        volmira::composer::parse_song(std::string(reinterpret_cast<const char*>(data), size));
    volmira::composer::render_song(song);
  } catch (const volmira::composer::SongError&) {
  }
  return 0;
}
