#pragma once

#include <cstdint>

#include "show/control_flags.h"
#include "show/info_slider.h"
#include "sound/music_player.h"

namespace volmira {

// Turns clicks on previous, play, stop, next and the stereo/mono switch into
// actions on the player, and starts the next playlist entry when a tune has
// ended. A click acts once: whichever branch acts clears `press_pending`, and the
// pressed flag alone (which stays set while the button looks pressed) does nothing.
class Transport {
 public:
  Transport(ControlFlags& controls, MusicPlayer& player, InfoSlider& slider);

  // Once per show frame: stop, play, next (or the end of a tune), previous,
  // stereo/mono, in this order, each reading the flags afresh.
  void transport_step();

  // The playlist entry now loaded, 0 to 25.
  int32_t playlist_index = 0;

 private:
  bool clicked(bool pressed) const { return pressed && controls_.press_pending; }
  void stop_click();
  void play_click();
  void mode_click();
  // Replaces the tune by the one at `playlist_index` and restarts the slide.
  void change_tune();
  void start_current_entry();

  ControlFlags& controls_;
  MusicPlayer& player_;
  InfoSlider& slider_;
};

}  // namespace volmira
