#include "show/transport.h"

#include "show/playlist.h"

namespace volmira {

Transport::Transport(ControlFlags& controls, MusicPlayer& player, InfoSlider& slider)
    : controls_(controls), player_(player), slider_(slider) {}

void Transport::transport_step() {
  if (clicked(controls_.stop_pressed)) stop_click();
  if (clicked(controls_.play_pressed)) play_click();
  if (clicked(controls_.next_pressed) || player_.finished) {
    playlist_index = playlist_index + 1 == playlist_length ? 0 : playlist_index + 1;
    change_tune();
  }
  if (clicked(controls_.prev_pressed)) {
    playlist_index = playlist_index == 0 ? playlist_length - 1 : playlist_index - 1;
    change_tune();
  }
  if (clicked(controls_.mode_pressed)) mode_click();
}

void Transport::stop_click() {
  player_.stop();
  slider_.stop_info_slider(player_.title, player_.credit);
  controls_.press_pending = false;
}

// Only a stopped tune restarts; a click on play while one plays is just consumed.
void Transport::play_click() {
  if (player_.stopped) start_current_entry();
  controls_.press_pending = false;
}

// The level tables are rebuilt with `stopped` set, so no new frame starts on
// half-built tables (the rebuild itself waits for a frame in progress); then the
// tune's state is given back, playing or stopped.
void Transport::mode_click() {
  const bool was_stopped = player_.stopped;
  player_.stopped = true;
  if (controls_.stereo_mode) {
    player_.use_stereo();
  } else {
    player_.use_mono();
  }
  player_.stopped = was_stopped;
  // The audio thread may have found the tune stopped meanwhile and be waiting.
  if (!was_stopped) player_.device.wake();
  controls_.press_pending = false;
}

void Transport::change_tune() {
  player_.stop();
  start_current_entry();
  controls_.press_pending = false;
}

void Transport::start_current_entry() {
  player_.load_tune(static_cast<uint32_t>(playlist[playlist_index]));
  slider_.reset_info_slider(player_.title, player_.credit);
}

}  // namespace volmira
