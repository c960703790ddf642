#include "show/transport.h"

#include <algorithm>

#include "show/playlist.h"

namespace volmira {

Transport::Transport(ControlFlags& controls, MusicPlayer& player, InfoSlider& slider,
                     TuneSupply* supply, bool list_coming)
    : controls_(controls),
      player_(player),
      slider_(slider),
      supply_(supply),
      awaiting_list_(list_coming && supply != nullptr) {
  // A notice's lines are copied in place: they are never longer than a line.
  for (InfoLines& notice : read_notices_) {
    notice.title.reserve(InfoSlider::line_chars);
    notice.credit.reserve(InfoSlider::line_chars);
  }
}

int32_t Transport::entry_count() const {
  return playing_list() ? static_cast<int32_t>(list_->files.size()) : playlist_length;
}

void Transport::start() {
  take_supplied_lists();
  if (awaiting_list_) {
    player_.stop();
  } else if (!entry_started_) {
    start_current_entry();
  }
}

void Transport::transport_step() {
  take_supplied_lists();
  if (awaiting_list_) return;
  if (awaiting_tune_) take_awaited_tune();
  if (clicked(controls_.stop_pressed)) stop_click();
  if (clicked(controls_.play_pressed)) play_click();
  // While a file is read the player stands stopped, whatever its last tune left.
  if (clicked(controls_.next_pressed) || (player_.finished && !awaiting_tune_)) {
    change_tune(step(here(), 1));
  }
  if (clicked(controls_.prev_pressed)) change_tune(step(here(), -1));
  if (clicked(controls_.mode_pressed)) mode_click();
  take_commands();
  if (controls_.seek_pending) seek_step();
  notice_step();
}

int32_t Transport::neighbour(int32_t entry, int32_t step) const {
  const int32_t count = entry_count();
  for (int32_t tried = 0; tried < count; ++tried) {
    entry = (entry + step + count) % count;
    if (!playing_list() || list_->unplayable[static_cast<size_t>(entry)] == 0) break;
  }
  return entry;
}

// Within a file of several songs a step goes from song to song; from its last (or
// its first, back) it goes to the next file's first song, whose count is not known
// before it is read.
Transport::Place Transport::step(Place from, int32_t direction) const {
  const bool in_file_loaded =
      playing_list() && loaded_file_ != nullptr && from.entry == playlist_index;
  if (in_file_loaded) {
    const size_t songs = loaded_file_->tunes.size();
    if (direction > 0 && from.song + 1 < songs) return {from.entry, from.song + 1};
    if (direction < 0 && from.song > 0) return {from.entry, from.song - 1};
  }
  return {neighbour(from.entry, direction), 0};
}

void Transport::take_supplied_lists() {
  if (supply_ == nullptr) return;
  while (std::unique_ptr<TuneList> list = supply_->take_list()) take_list(std::move(list));
}

// A list of files replaces what plays, or continues it; one without files leaves
// what plays alone and shows why. The lists let go of go back to the supply: a
// show frame frees nothing.
void Transport::take_list(std::unique_ptr<TuneList> list) {
  const bool first = awaiting_list_;
  awaiting_list_ = false;
  if (list->files.empty()) {
    keep_with_notices(report_, std::move(list));
    if (first) {
      start_current_entry();
    } else {
      show_next_notice();
    }
    return;
  }
  const bool continues = list->continues && playing_list();
  keep_with_notices(list_, std::move(list));
  if (continues) {
    show_next_notice();
    return;
  }
  player_.stop();
  playlist_index = 0;
  notice_countdown_ = 0;
  read_notice_count_ = 0;
  unplayable_in_a_row_ = 0;
  start_current_entry();
  controls_.press_pending = false;
}

void Transport::keep_with_notices(std::unique_ptr<TuneList>& kept, std::unique_ptr<TuneList> list) {
  retire(kept);
  kept = std::move(list);
  notices_of_ = kept.get();
  notices_shown_ = 0;
}

void Transport::retire(std::unique_ptr<TuneList>& list) {
  if (list) supply_->retire(std::move(list));
}

void Transport::stop_click() {
  stop_tune();
  controls_.press_pending = false;
}

void Transport::stop_tune() {
  drop_notices();
  awaiting_tune_ = false;
  player_.stop();
  slider_.stop_info_slider(player_.title, player_.credit);
}

// Only a stopped tune restarts; a click on play while one plays is just consumed.
void Transport::play_click() {
  if (player_.stopped && !awaiting_tune_) start_current_entry();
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
    change_tune(step(here(), 1));
    return;
  }
  player_.request_seek(static_cast<uint32_t>(std::max<int64_t>(frame, 0)));
}

// The commands are followed through in order, and only their outcome is carried
// out: a tune loaded once however many entries they move on, and nothing done twice.
void Transport::take_commands() {
  CommandQueue& commands = controls_.commands;
  if (commands.empty()) return;
  Place place = here();
  bool stopped = player_.stopped && !awaiting_tune_;
  bool start = false;
  bool stop = false;
  while (!commands.empty()) {
    TransportCommand command = commands.pop();
    if (command == TransportCommand::play_or_stop) {
      command = stopped ? TransportCommand::play : TransportCommand::stop;
    }
    switch (command) {
      case TransportCommand::stop:
        stopped = stop = true;
        start = false;
        break;
      case TransportCommand::play:
        start = start || stopped;
        stopped = false;
        break;
      case TransportCommand::next:
      case TransportCommand::previous:
        place = step(place, command == TransportCommand::next ? 1 : -1);
        stopped = false;
        start = true;
        break;
      case TransportCommand::play_or_stop:
        break;
    }
  }
  const bool moved = place.entry != playlist_index || place.song != song_;
  // Stopped on another tune, that tune is the one loaded, as after a next and then a
  // stop.
  if (start || (stop && moved)) go_to(place);
  if (!start && stop) stop_tune();
}

void Transport::change_tune(Place to) {
  go_to(to);
  controls_.press_pending = false;
}

// Another song of the file loaded plays from the file as read; any other place
// starts its entry.
void Transport::go_to(Place to) {
  drop_notices();
  player_.stop();
  const bool same_file = playing_list() && loaded_file_ != nullptr && to.entry == playlist_index;
  playlist_index = to.entry;
  if (!same_file) {
    start_current_entry();
    return;
  }
  song_ = to.song;
  player_.load_chip_tune(*loaded_file_->tunes[song_]);
  show_notice_or_lines();
}

void Transport::start_current_entry() {
  entry_started_ = true;
  loaded_file_ = nullptr;
  song_ = 0;
  if (!playing_list()) {
    player_.load_tune(static_cast<uint32_t>(playlist[playlist_index]));
    show_notice_or_lines();
    return;
  }
  awaiting_tune_ = true;
  take_awaited_tune();
}

void Transport::take_awaited_tune() {
  while (awaiting_tune_) {
    const ReadTune* tune =
        supply_->tune(file_of(playlist_index), file_of(neighbour(playlist_index, 1)));
    if (tune == nullptr) return;
    awaiting_tune_ = false;
    for (const InfoLines& notice : tune->notices) keep_read_notice(notice);
    if (!tune->tunes.empty()) {
      unplayable_in_a_row_ = 0;
      loaded_file_ = tune;
      player_.load_chip_tune(*tune->tunes[song_]);
      show_notice_or_lines();
      return;
    }
    list_->unplayable[static_cast<size_t>(playlist_index)] = 1;
    if (++unplayable_in_a_row_ >= entry_count()) return fall_back_to_own_tunes();
    playlist_index = neighbour(playlist_index, 1);
    awaiting_tune_ = true;
  }
}

void Transport::fall_back_to_own_tunes() {
  retire(list_);
  loaded_file_ = nullptr;
  notices_of_ = nullptr;
  playlist_index = 0;
  unplayable_in_a_row_ = 0;
  start_current_entry();
}

// A full store drops the oldest notice: the latest say most about what plays.
void Transport::keep_read_notice(const InfoLines& notice) {
  if (read_notice_count_ == read_notice_slots) {
    read_notice_first_ = (read_notice_first_ + 1) % read_notice_slots;
    --read_notice_count_;
  }
  InfoLines& kept = read_notices_[(read_notice_first_ + read_notice_count_++) % read_notice_slots];
  kept.title.assign(notice.title, 0, InfoSlider::line_chars);
  kept.credit.assign(notice.credit, 0, InfoSlider::line_chars);
}

void Transport::show_notice_or_lines() {
  if (!show_next_notice()) slider_.reset_info_slider(player_.title, player_.credit);
}

// The list's notices come first, then those about the files read.
bool Transport::show_next_notice() {
  const InfoLines* notice = nullptr;
  if (notices_of_ != nullptr && notices_shown_ < notices_of_->notices.size()) {
    notice = &notices_of_->notices[notices_shown_++];
  } else if (read_notice_count_ > 0) {
    notice = &read_notices_[read_notice_first_];
    read_notice_first_ = (read_notice_first_ + 1) % read_notice_slots;
    --read_notice_count_;
  } else {
    return false;
  }
  slider_.reset_info_slider(notice->title.c_str(), notice->credit.c_str());
  // Counted down at the end of every transport step, that of the frame which first
  // shows the notice too.
  notice_countdown_ = notice_frames + 1;
  return true;
}

// A stop or a change of tune ends the notices: the line is the tune's again.
void Transport::drop_notices() {
  if (notices_of_ != nullptr) notices_shown_ = notices_of_->notices.size();
  read_notice_count_ = 0;
  notice_countdown_ = 0;
}

void Transport::notice_step() {
  if (notice_countdown_ == 0 || --notice_countdown_ > 0) return;
  show_notice_or_lines();
}

}  // namespace volmira
