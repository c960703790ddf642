// The page's entry point: the disk on the web backend. Without arguments it is the
// music disk; the page passes volmira-headless's arguments in its test mode, and
// the disk then runs their script on a virtual clock and hands the page the
// snapshots and the sound.
#include <optional>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/headless_options.h"
#include "app/music_disk.h"
#include "app/scripted_run.h"
#include "platform/web_platform.h"
#include "platform/web_sound_device.h"
#include "show/visual_show.h"

namespace {

bool run_turn(void* application) {
  return static_cast<volmira::Application*>(application)->run_turn();
}

}  // namespace

int main(int argc, char** argv) {
  const bool test_mode = argc > 1;
  // Created once and never destroyed: the browser runs the loop after main returns.
  auto* sound = new volmira::WebSoundDevice(test_mode);
  auto* platform = new volmira::WebPlatform(*sound);
  std::optional<volmira::HeadlessOptions> script;
  if (test_mode) {
    std::string error;
    script =
        volmira::parse_headless_options(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!script) {
      platform->message_box(error.c_str(), "test mode");
      return 2;
    }
    platform->use_virtual_clock(script->tick_ms);
  }
  auto* application = new volmira::Application(*platform);
  volmira::open_disk_window(*application);
  // The test mode counts the show frames its script goes by.
  volmira::FrameCountingHost* counting =
      script ? new volmira::FrameCountingHost(*application) : nullptr;
  auto* show = new volmira::VisualShow(
      counting ? static_cast<volmira::ShowHost&>(*counting) : *application, platform->sound());
  application->follow_player(show->player->stopped);
  volmira::follow_drops(*application, *show, "volmira");
  application->add_part(*show);
  if (script) {
    auto* run = new volmira::ScriptedRun(
        *new volmira::HeadlessOptions(*script), *counting,
        [platform](const volmira::Message& message) { platform->deliver_through_page(message); },
        [platform](uint32_t frame, const volmira::PixelImage& skin) {
          platform->hand_snapshot(frame, skin.pixels.data(), skin.width, skin.height);
        });
    application->add_part(*run);
    run->queue_clicks_for(1);
  }
  platform->run_turns(run_turn, application);
  return 0;
}
