#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/now_playing.h"
#include "platform/platform.h"

namespace volmira {

// The disk's names on the session bus, as the media players' interface (MPRIS 2)
// has them, and beside its interfaces the disk's own, for what they cannot ask.
namespace mpris {
inline constexpr char bus_name[] = "org.mpris.MediaPlayer2.volmira";
inline constexpr char object_path[] = "/org/mpris/MediaPlayer2";
inline constexpr char root_interface[] = "org.mpris.MediaPlayer2";
inline constexpr char player_interface[] = "org.mpris.MediaPlayer2.Player";
inline constexpr char disk_interface[] = "org.volmira.Disk";
// Of the disk's interface: plays a list of absolute paths as the files given at
// start-up (a list of those that came just before continues), then raises the
// window, and answers a message for each file that cannot play; when none can, it
// answers the error below instead, whose text is those messages, a line each, and
// what plays goes on. A second launch hands its files over so.
inline constexpr char open_files_member[] = "OpenFiles";
inline constexpr char not_playable_error[] = "org.volmira.Disk.Error.NotPlayable";
}  // namespace mpris

// What the desktop's media controls ask of the disk. Called on the bus's thread:
// an implementation hands the request to the main thread.
class MediaRemote {
 public:
  virtual ~MediaRemote() = default;
  // Does what typing this key does.
  virtual void press_key(uint32_t key) = 0;
  virtual void raise_window() = 0;
  // Plays these files, in this order, when any of them can play; the answer says.
  // `launch` is the process id of the caller, whose launch it places among others.
  virtual HandOverAnswer open_files(const std::vector<std::string>& paths, uint64_t launch) = 0;
  // Seeks in the tune playing: `how` is seek_to or seek_by (platform.h).
  virtual void seek(uint32_t how, int64_t ms) = 0;
};

// The disk as a media player on the session bus: the root and player interfaces of
// MPRIS 2 and the disk's own at /org/mpris/MediaPlayer2, answered on a thread of its
// own. Its methods press the media keys, whose commands the transport acts on in
// order, hand files over, and seek; the main thread tells it what plays, and how
// far, through a pipe, so the two share no memory.
class MprisService {
 public:
  // Connects to the session bus, publishes the disk there and tries for the disk's
  // name, which the first launch holds from then on, so that launches started
  // together find it; null without a session bus. Never destroyed: once it answers,
  // it answers until the process ends.
  static MprisService* start(MediaRemote& remote);

  // Whether this process holds the disk's name: when not, another disk does.
  bool holds_disk_name() const { return holds_disk_name_; }
  // Before it answers: the name with ".instance<pid>" added, for a launch that plays
  // on its own beside a disk that did not answer; false when the bus refuses it.
  bool take_instance_name();
  // Answers the calls from now on, on a thread of its own.
  void answer_calls();

  // On the main thread: reads what plays and, when it has changed, tells the bus's
  // thread, which signals the change; a tune that only plays on is told of a few
  // times a second, the bus's thread counting on by its clock between. Never waits.
  void follow(const NowPlayingSource& source);

 private:
  MprisService(void* bus, int news_pipe, bool holds_disk_name)
      : bus_(bus), news_pipe_(news_pipe), holds_disk_name_(holds_disk_name) {}

  void* bus_;  // the bus's side, which its thread alone uses once it answers
  int news_pipe_;
  bool holds_disk_name_;
  NowPlaying sent_;
  NowPlaying reading_;
  int64_t sent_at_us_ = 0;
};

}  // namespace volmira
