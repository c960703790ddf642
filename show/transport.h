#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "show/control_flags.h"
#include "show/info_slider.h"
#include "show/tune_list.h"
#include "show/tune_supply.h"
#include "sound/music_player.h"

namespace volmira {

// Turns clicks on previous, play, stop, next and the stereo/mono switch into
// actions on the player, and starts the next playlist entry when a tune has
// ended. A click acts once: whichever branch acts clears `press_pending`, and the
// pressed flag alone (which stays set while the button looks pressed) does nothing.
// The commands of the media keys and controls are each acted on, in order, however
// they come. Given a supply of tune files, it plays the lists that come from it
// instead: each tune once read, the show going on meanwhile.
class Transport {
 public:
  // Show frames a notice holds the information line: one slide cycle, its first
  // line in and standing, its second in and standing. The next lines start in the
  // frame after.
  static constexpr int32_t notice_frames =
      2 * InfoSlider::slide_end + InfoSlider::title_hold + InfoSlider::credit_hold;
  // Notices about files read when they came to play, kept until shown.
  static constexpr size_t read_notice_slots = 16;

  // With `list_coming`, files were given at start-up: nothing plays until their
  // list comes from the supply, whose first tune then plays (or, when none plays,
  // the disk's own).
  Transport(ControlFlags& controls, MusicPlayer& player, InfoSlider& slider,
            TuneSupply* supply = nullptr, bool list_coming = false);

  // Once per show frame: the lists supplied taken, a tune awaited taken, stop, play,
  // next (or the end of a tune), previous, stereo/mono, each reading the flags
  // afresh, the commands in order, a seek asked for; then the notices move on.
  void transport_step();

  // The first entry at start-up, or a list already supplied.
  void start();

  // Entries of the playlist now played: the list's files, or the disk's 26.
  int32_t entry_count() const;

  // The entry's tune file is being read: it plays once read.
  bool awaiting_tune() const { return awaiting_tune_; }

  // The playlist entry now loaded, 0 to entry_count() - 1.
  int32_t playlist_index = 0;

 private:
  bool clicked(bool pressed) const { return pressed && controls_.press_pending; }
  void stop_click();
  void play_click();
  void mode_click();
  void seek_step();
  void take_commands();
  // A tune's place: the playlist entry, and the song of a file of several.
  struct Place {
    int32_t entry;
    size_t song;
  };
  Place here() const { return {playlist_index, song_}; }
  // The place of the tune one step (1 or -1) away.
  Place step(Place from, int32_t direction) const;
  // Replaces the tune by the one at `to` and restarts the slide; a click pending is
  // consumed.
  void change_tune(Place to);
  // The same for a command, which leaves a pending click alone.
  void go_to(Place to);
  void stop_tune();
  // Loads the entry at `playlist_index` (or asks for its file) and starts its lines,
  // or the notices first.
  void start_current_entry();
  // The entry `step` (1 or -1) away, passing over files found unplayable.
  int32_t neighbour(int32_t entry, int32_t step) const;
  bool playing_list() const { return list_ && !list_->files.empty(); }
  const std::string& file_of(int32_t entry) const {
    return list_->files[static_cast<size_t>(entry)];
  }
  void take_supplied_lists();
  void take_list(std::unique_ptr<TuneList> list);
  // Keeps the list in `kept` (the one there retired) and shows its notices next.
  void keep_with_notices(std::unique_ptr<TuneList>& kept, std::unique_ptr<TuneList> list);
  void retire(std::unique_ptr<TuneList>& list);
  // Plays the awaited tune once it is read, passing over files that cannot play.
  void take_awaited_tune();
  // No file of the list plays: the disk's own tunes do.
  void fall_back_to_own_tunes();
  void keep_read_notice(const InfoLines& notice);
  // Shows the next notice not yet shown; false when none is left.
  bool show_next_notice();
  void show_notice_or_lines();
  void drop_notices();
  void notice_step();

  ControlFlags& controls_;
  MusicPlayer& player_;
  InfoSlider& slider_;
  TuneSupply* supply_;
  bool awaiting_list_;
  bool awaiting_tune_ = false;
  bool entry_started_ = false;
  const ReadTune* loaded_file_ = nullptr;  // the file of the tune loaded, as read
  size_t song_ = 0;
  int32_t unplayable_in_a_row_ = 0;
  std::unique_ptr<TuneList> list_;    // the files played
  std::unique_ptr<TuneList> report_;  // a list without files, whose notices show
  const TuneList* notices_of_ = nullptr;
  size_t notices_shown_ = 0;
  std::array<InfoLines, read_notice_slots> read_notices_;
  size_t read_notice_first_ = 0;
  size_t read_notice_count_ = 0;
  int32_t notice_countdown_ = 0;
};

}  // namespace volmira
