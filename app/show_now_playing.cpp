#include "app/show_now_playing.h"

#include <algorithm>
#include <cstdio>

#include "app/tune_credit.h"

namespace volmira {
namespace {

template <size_t size>
void copy_text(char (&to)[size], std::string_view text) {
  std::snprintf(to, size, "%.*s", static_cast<int>(text.size()), text.data());
}

}  // namespace

void ShowNowPlaying::read(NowPlaying& now) const {
  const MusicPlayer& player = *show_.player;
  now.entry = show_.transport->playlist_index;
  // A tune whose file is being read plays as soon as it is read.
  now.playing = !player.stopped || show_.transport->awaiting_tune();
  now.frames = player.frame_count;
  now.position = player.stopped ? 0 : std::min(player.frame_index.load(), player.frame_count);
  now.seeks = player.seeks_made;
  if (player.tune != nullptr) {
    now.rate_frames = player.tune->setup.rate.frames;
    now.rate_seconds = player.tune->setup.rate.seconds;
  }
  const TuneCredit credit = read_tune_credit(player.credit);
  copy_text(now.title, without_padding(player.title));
  copy_text(now.artist, credit.artist);
  copy_text(now.album, credit.album);
}

}  // namespace volmira
