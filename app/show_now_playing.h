#pragma once

#include "platform/now_playing.h"
#include "show/visual_show.h"

namespace volmira {

// What the show's transport has loaded and whether it plays, read on the main
// thread, which alone replaces the tune and its lines.
class ShowNowPlaying : public NowPlayingSource {
 public:
  explicit ShowNowPlaying(const VisualShow& show) : show_(show) {}
  void read(NowPlaying& now) const override;

 private:
  const VisualShow& show_;
};

}  // namespace volmira
