#include "show/transport.h"

#include <algorithm>

#include "show/playlist.h"

namespace volmira {

Transport::Transport(ControlFlags& controls, MusicPlayer& player, InfoSlider& slider,
                     std::unique_ptr<TuneList> list)
    : controls_(controls), player_(player), slider_(slider), list_(std::move(list)) {}

int32_t Transport::entry_count() const {
  return playing_list() ? static_cast<int32_t>(list_->tunes.size()) : playlist_length;
}

void Transport::offer_tune_list(std::unique_ptr<TuneList> list) {
  retired_.reset();
  offered_ = std::move(list);
}

void Transport::transport_step() {
  if (offered_) take_offered_list();
  if (clicked(controls_.stop_pressed)) stop_click();
  if (clicked(controls_.play_pressed)) play_click();
  if (clicked(controls_.next_pressed) || player_.finished) {
    playlist_index = playlist_index + 1 == entry_count() ? 0 : playlist_index + 1;
    change_tune();
  }
  if (clicked(controls_.prev_pressed)) {
    playlist_index = playlist_index == 0 ? entry_count() - 1 : playlist_index - 1;
    change_tune();
  }
  if (clicked(controls_.mode_pressed)) mode_click();
  if (controls_.seek_pending) seek_step();
  notice_step();
}

// The old list is kept until the next offer: the frame in progress may still read
// its tune, and a show frame frees nothing.
void Transport::take_offered_list() {
  player_.stop();
  retired_ = std::move(list_);
  list_ = std::move(offered_);
  playlist_index = 0;
  notices_shown_ = 0;
  notice_countdown_ = 0;
  start_current_entry();
  controls_.press_pending = false;
}

void Transport::stop_click() {
  drop_notices();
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

// From the frame the player has reached, or the one a seek not yet made asked for;
// the audio thread makes it before its next frame. A stopped tune does not seek; a
// seek past the tune's end goes on to the next tune, one before its start to the start.
void Transport::seek_step() {
  controls_.seek_pending = false;
  if (player_.stopped || player_.tune == nullptr) return;
  const FrameRate rate = player_.tune->setup.rate;
  int64_t frame = controls_.seek_ms * rate.frames / (int64_t{1000} * rate.seconds);
  if (controls_.seek_relative) frame += player_.seek_base();
  if (frame >= static_cast<int64_t>(player_.frame_count)) {
    playlist_index = playlist_index + 1 == entry_count() ? 0 : playlist_index + 1;
    change_tune();
    return;
  }
  player_.request_seek(static_cast<uint32_t>(std::max<int64_t>(frame, 0)));
}

void Transport::change_tune() {
  drop_notices();
  player_.stop();
  start_current_entry();
  controls_.press_pending = false;
}

void Transport::start_current_entry() {
  if (playing_list()) {
    player_.load_chip_tune(*list_->tunes[static_cast<size_t>(playlist_index)]);
  } else {
    player_.load_tune(static_cast<uint32_t>(playlist[playlist_index]));
  }
  if (!show_next_notice()) slider_.reset_info_slider(player_.title, player_.credit);
}

bool Transport::show_next_notice() {
  if (!list_ || notices_shown_ >= list_->notices.size()) return false;
  const InfoLines& notice = list_->notices[notices_shown_++];
  slider_.reset_info_slider(notice.title.c_str(), notice.credit.c_str());
  // Counted down at the end of every transport step, that of the frame which first
  // shows the notice too.
  notice_countdown_ = notice_frames + 1;
  return true;
}

// A stop or a change of tune ends the notices: the line is the tune's again.
void Transport::drop_notices() {
  if (list_) notices_shown_ = list_->notices.size();
  notice_countdown_ = 0;
}

void Transport::notice_step() {
  if (notice_countdown_ == 0 || --notice_countdown_ > 0) return;
  if (!show_next_notice()) slider_.reset_info_slider(player_.title, player_.credit);
}

}  // namespace volmira
