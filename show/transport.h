#pragma once

#include <cstdint>
#include <memory>

#include "show/control_flags.h"
#include "show/info_slider.h"
#include "show/tune_list.h"
#include "sound/music_player.h"

namespace volmira {

// Turns clicks on previous, play, stop, next and the stereo/mono switch into
// actions on the player, and starts the next playlist entry when a tune has
// ended. A click acts once: whichever branch acts clears `press_pending`, and the
// pressed flag alone (which stays set while the button looks pressed) does nothing.
// Given a list of tunes from outside, it steps through those instead.
class Transport {
 public:
  // Show frames a notice holds the information line: one slide cycle, its first
  // line in and standing, its second in and standing. The next lines start in the
  // frame after.
  static constexpr int32_t notice_frames =
      2 * InfoSlider::slide_end + InfoSlider::title_hold + InfoSlider::credit_hold;

  Transport(ControlFlags& controls, MusicPlayer& player, InfoSlider& slider,
            std::unique_ptr<TuneList> list = nullptr);

  // Once per show frame: an offered list taken, stop, play, next (or the end of a
  // tune), previous, stereo/mono, in this order, each reading the flags afresh; a
  // seek asked for; then the notices move on.
  void transport_step();

  // Loads the entry at `playlist_index` and starts its lines, or the notices first.
  void start_current_entry();

  // Hands over a new list, taken at the next show frame, whose first tune then
  // starts. Called between show frames: the list replaced before frees here.
  void offer_tune_list(std::unique_ptr<TuneList> list);

  // Entries of the playlist now played: the list's tunes, or the disk's 26.
  int32_t entry_count() const;

  // The playlist entry now loaded, 0 to entry_count() - 1.
  int32_t playlist_index = 0;

 private:
  bool clicked(bool pressed) const { return pressed && controls_.press_pending; }
  void stop_click();
  void play_click();
  void mode_click();
  void seek_step();
  // Replaces the tune by the one at `playlist_index` and restarts the slide.
  void change_tune();
  bool playing_list() const { return list_ && !list_->tunes.empty(); }
  void take_offered_list();
  // Shows the next notice not yet shown; false when none is left.
  bool show_next_notice();
  void drop_notices();
  void notice_step();

  ControlFlags& controls_;
  MusicPlayer& player_;
  InfoSlider& slider_;
  std::unique_ptr<TuneList> list_;
  std::unique_ptr<TuneList> offered_;
  std::unique_ptr<TuneList> retired_;  // the player may have read it up to the swap
  size_t notices_shown_ = 0;
  int32_t notice_countdown_ = 0;
};

}  // namespace volmira
