/*
 * Drives the show from a script by counting frames: FrameCountingHost counts each frame it grants,
 * and tick acts once per new count. Clicks and drops are queued one frame ahead, so those for
 * frame 1 have to be queued by the caller before the loop starts.
 */
#include "app/scripted_run.h"

#include <algorithm>
#include <utility>

namespace volmira {

bool FrameCountingHost::frame_due() {
  const bool due = app_.frame_due();
  if (due) ++frames_;
  return due;
}

ScriptedRun::ScriptedRun(const HeadlessOptions& options, FrameCountingHost& host, Deliver deliver,
                         Snapshot snapshot, Drop drop)
    : options_(options),
      host_(host),
      deliver_(std::move(deliver)),
      snapshot_(std::move(snapshot)),
      drop_(std::move(drop)) {}

void ScriptedRun::queue_clicks_for(uint32_t frame) {
  for (const ScriptedClick& click : options_.clicks) {
    if (click.frame != frame) continue;
    const uint32_t at = pack_position(click.x, click.y);
    deliver_({MessageKind::left_button_down, 0, at});
    deliver_({MessageKind::left_button_up, 0, at});
  }
  std::vector<std::string> paths;
  for (const ScriptedDrop& drop : options_.drops) {
    if (drop.frame == frame) paths.push_back(drop.path);
  }
  // The frame's drops go over in one call, as one set of files.
  if (!paths.empty() && drop_) drop_(std::move(paths));
}

void ScriptedRun::tick() {
  const uint32_t frame = host_.frames();
  // Turns without a new frame do nothing; both counts start at 0, so the first action follows
  // frame 1.
  if (frame == last_frame_) return;
  last_frame_ = frame;
  if (std::count(options_.snapshots.begin(), options_.snapshots.end(), frame) > 0)
    snapshot_(frame, host_.drawn_skin());
  if (frame == options_.frames) {
    deliver_({MessageKind::close});
  } else {
    queue_clicks_for(frame + 1);
  }
}

}  // namespace volmira
