#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/now_playing.h"

namespace volmira {

// The disk's names on the session bus, as the media players' interface (MPRIS 2)
// has them, and beside its interfaces the disk's own, for what they cannot ask.
namespace mpris {
inline constexpr char bus_name[] = "org.mpris.MediaPlayer2.volmira";
inline constexpr char object_path[] = "/org/mpris/MediaPlayer2";
inline constexpr char root_interface[] = "org.mpris.MediaPlayer2";
inline constexpr char player_interface[] = "org.mpris.MediaPlayer2.Player";
inline constexpr char disk_interface[] = "org.volmira.Disk";
// Of the disk's interface: plays a list of absolute paths as a drop of those files
// on the window, then raises the window. A second launch hands its files over so.
inline constexpr char open_files_member[] = "OpenFiles";
}  // namespace mpris

// What the desktop's media controls ask of the disk. Called on the bus's thread:
// an implementation hands the request to the main thread.
class MediaRemote {
 public:
  virtual ~MediaRemote() = default;
  // Does what typing this key does.
  virtual void press_key(uint32_t key) = 0;
  virtual void raise_window() = 0;
  // Plays these files, in this order, as a drop of them on the window does.
  virtual void open_files(std::vector<std::string> paths) = 0;
  // Seeks in the tune playing: `how` is seek_to or seek_by (platform.h).
  virtual void seek(uint32_t how, int64_t ms) = 0;
};

// The disk as a media player on the session bus: the root and player interfaces of
// MPRIS 2 and the disk's own at /org/mpris/MediaPlayer2, answered on a thread of its
// own. Its methods press the keys that press the buttons, so they act as the buttons
// do, hand files over as a drop, and seek; the main thread tells it what plays, and
// how far, through a pipe, so the two share no memory.
class MprisService {
 public:
  // Connects to the session bus and takes the disk's name there, or, when another
  // holds it, the name with ".instance<pid>" added; null without a session bus.
  // Never destroyed: it answers until the process ends.
  static MprisService* start(MediaRemote& remote);

  // On the main thread: reads what plays and, when it has changed, tells the bus's
  // thread, which signals the change; a tune that only plays on is told of a few
  // times a second, the bus's thread counting on by its clock between. Never waits.
  void follow(const NowPlayingSource& source);

 private:
  explicit MprisService(int news_pipe) : news_pipe_(news_pipe) {}

  int news_pipe_;
  NowPlaying sent_;
  NowPlaying reading_;
  int64_t sent_at_us_ = 0;
};

}  // namespace volmira
