#pragma once

#include <cstdint>
#include <cstring>

namespace volmira {

// What the disk plays now, as the desktop's media controls show it: a plain record,
// copied whole between threads.
struct NowPlaying {
  static constexpr uint32_t text_size = 256;

  int32_t entry = -1;  // playlist position, from 0
  bool playing = false;
  uint32_t frames = 0;  // the tune's length in tune frames of 1/50 s
  char title[text_size] = {};
  char artist[text_size] = {};
  char album[text_size] = {};

  // The tune itself, whether it plays or not.
  bool same_tune(const NowPlaying& other) const {
    return entry == other.entry && frames == other.frames && std::strcmp(title, other.title) == 0 &&
           std::strcmp(artist, other.artist) == 0 && std::strcmp(album, other.album) == 0;
  }
  bool operator==(const NowPlaying& other) const {
    return playing == other.playing && same_tune(other);
  }
};

// Where a platform reads what plays, on the main thread, between the loop's turns.
class NowPlayingSource {
 public:
  virtual ~NowPlayingSource() = default;
  virtual void read(NowPlaying& now) const = 0;
};

}  // namespace volmira
