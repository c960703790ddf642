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
  uint32_t frames = 0;    // the tune's length in its frames
  uint32_t position = 0;  // the frames of it played so far
  uint32_t seeks = 0;     // seeks made so far
  // Its frames per second as a fraction: frames in so many seconds.
  uint32_t rate_frames = 50;
  uint32_t rate_seconds = 1;
  char title[text_size] = {};
  char artist[text_size] = {};
  char album[text_size] = {};

  // The tune itself, whether it plays or not.
  bool same_tune(const NowPlaying& other) const {
    return entry == other.entry && frames == other.frames && rate_frames == other.rate_frames &&
           rate_seconds == other.rate_seconds && std::strcmp(title, other.title) == 0 &&
           std::strcmp(artist, other.artist) == 0 && std::strcmp(album, other.album) == 0;
  }
  bool operator==(const NowPlaying& other) const {
    return playing == other.playing && position == other.position && seeks == other.seeks &&
           same_tune(other);
  }
  // A number of its frames in microseconds.
  int64_t microseconds(uint32_t tune_frames) const {
    return static_cast<int64_t>(tune_frames) * 1000000 * rate_seconds / rate_frames;
  }
};

// Where a platform reads what plays, on the main thread, between the loop's turns.
class NowPlayingSource {
 public:
  virtual ~NowPlayingSource() = default;
  virtual void read(NowPlaying& now) const = 0;
};

}  // namespace volmira
