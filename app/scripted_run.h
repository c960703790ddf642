#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/headless_options.h"
#include "show/show_host.h"
#include "show/show_part.h"

namespace volmira {

// The Application as the show's host, counting the show frames it grants.
class FrameCountingHost : public ShowHost {
 public:
  explicit FrameCountingHost(Application& app) : app_(app) {}

  bool frame_due() override;
  bool asks_for_pictures() override { return app_.asks_for_pictures(); }
  ControlFlags& controls() override { return app_.controls(); }
  PixelImage& skin() override { return app_.skin(); }
  uint32_t frames() const { return frames_; }
  // The skin as a paint would show it now.
  PixelImage& drawn_skin() {
    app_.draw_parts();
    return app_.skin();
  }

 private:
  Application& app_;
  uint32_t frames_ = 0;
};

// A run of the disk driven by a script of clicks, drops and snapshots by show
// frame. Registered after the show: after each show frame it hands over the
// snapshots due, queues the clicks and drops for the next frame, and after the last
// frame asks the window to close. The host platform delivers the queued messages at the next
// turn of the loop and keeps the snapshots.
class ScriptedRun : public ShowPart {
 public:
  using Deliver = std::function<void(const Message&)>;
  using Snapshot = std::function<void(uint32_t frame, const PixelImage& skin)>;
  using Drop = std::function<void(std::vector<std::string> paths)>;

  // Without `drop`, the script's drops are left out.
  ScriptedRun(const HeadlessOptions& options, FrameCountingHost& host, Deliver deliver,
              Snapshot snapshot, Drop drop = {});

  // Clicks and drops for show frame `frame`, delivered at the next turn of the loop.
  void queue_clicks_for(uint32_t frame);
  void tick() override;

 private:
  const HeadlessOptions& options_;
  FrameCountingHost& host_;
  Deliver deliver_;
  Snapshot snapshot_;
  Drop drop_;
  uint32_t last_frame_ = 0;
};

}  // namespace volmira
