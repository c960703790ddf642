// The page's entry point: the disk on the web backend. Without arguments it is the
// music disk; the page passes volmira-headless's arguments in its test mode, and
// the disk then runs their script on a virtual clock and hands the page the
// snapshots and the sound.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/headless_options.h"
#include "app/music_disk.h"
#include "app/scripted_run.h"
#include "app/tune_collection.h"
#include "platform/program_arguments.h"
#include "platform/web/web_platform.h"
#include "platform/web/web_sound_device.h"
#include "show/visual_show.h"

namespace {

bool run_turn(void* application) {
  return static_cast<volmira::Application*>(application)->run_turn();
}

// The show's host on the page. While the page is hidden nothing of the show is
// seen: each show frame the pacing grants shrinks to its first step, the transport,
// so that tunes still follow each other and presses (the media controls') act; the
// show goes on from where it was once the page shows again.
class PageShowHost : public volmira::ShowHost {
 public:
  PageShowHost(volmira::ShowHost& host, volmira::WebPlatform& platform)
      : host_(host), platform_(platform) {}

  // The show's transport, once the show exists.
  void follow(volmira::Transport& transport) { transport_ = &transport; }

  bool frame_due() override {
    if (!host_.frame_due()) return false;
    if (!platform_.page_hidden()) return true;
    if (transport_) transport_->transport_step();
    return false;
  }
  bool asks_for_pictures() override { return host_.asks_for_pictures(); }
  volmira::ControlFlags& controls() override { return host_.controls(); }
  volmira::PixelImage& skin() override { return host_.skin(); }

 private:
  volmira::ShowHost& host_;
  volmira::WebPlatform& platform_;
  volmira::Transport* transport_ = nullptr;
};

// Tells the page the tune, whether it plays and where, at start-up and whenever
// one of them changes (a tune of the playlist or of the files taken, a seek): a
// part ticked after the show, on the main thread that changes tunes.
class TuneAnnouncer : public volmira::ShowPart {
 public:
  TuneAnnouncer(volmira::WebPlatform& platform, const volmira::VisualShow& show)
      : platform_(platform), show_(show) {}

  void tick() override {
    const volmira::MusicPlayer& player = *show_.player;
    const bool playing = !player.stopped.load();
    const uint32_t seeks = player.seeks_made;
    if (announced_ && playing == playing_ && seeks == seeks_ && title_ == player.title &&
        credit_ == player.credit) {
      return;
    }
    announced_ = true;
    playing_ = playing;
    seeks_ = seeks;
    title_ = player.title;
    credit_ = player.credit;
    const volmira::FrameRate rate =
        player.tune != nullptr ? player.tune->setup.rate : volmira::FrameRate{};
    const auto seconds = [rate](uint32_t frames) {
      return static_cast<double>(frames) * rate.seconds / rate.frames;
    };
    platform_.announce_tune(player.title, player.credit, playing, seconds(player.frame_count),
                            seconds(player.frame_index));
  }

 private:
  volmira::WebPlatform& platform_;
  const volmira::VisualShow& show_;
  bool announced_ = false;
  bool playing_ = false;
  uint32_t seeks_ = 0;
  std::string title_;
  std::string credit_;
};

// A message about a file the page named, /dropped/N/NAME, by the name alone.
std::string without_page_folder(const std::string& message) {
  const std::string folder = "/dropped/";
  if (message.rfind(folder, 0) != 0) return message;
  const size_t name = message.find('/', folder.size());
  return name == std::string::npos ? message : message.substr(name + 1);
}

// Files dropped on the page or picked become the playlist once listed; when none of
// them is a tune the disk plays, it goes on with what it plays and the page's box
// says why, each file by its name (the page names them in a folder of its own).
void follow_page_drops(volmira::Application& application, volmira::TuneCollection& tunes,
                       volmira::WebPlatform& platform) {
  application.files_dropped = [&tunes, &platform](const std::vector<std::string>& paths) {
    tunes.drop_then(paths, [&platform](const volmira::HandOverAnswer& answer) {
      if (answer.playable) return;
      std::string text = "None of these files is a tune the disk can play, so it plays on.";
      for (const std::string& message : answer.messages) {
        text += "\n" + without_page_folder(message);
      }
      platform.message_box(text.c_str(), "No tunes to play");
    });
  };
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
    script = volmira::parse_headless_options(volmira::program_arguments(argc, argv), error);
    if (!script) {
      platform->message_box(error.c_str(), "test mode");
      return 2;
    }
    platform->use_virtual_clock(script->tick_ms);
  }
  auto* application = new volmira::Application(*platform);
  volmira::open_disk_window(*application);
  // The test mode counts the show frames its script goes by, every one in full.
  volmira::FrameCountingHost* counting =
      script ? new volmira::FrameCountingHost(*application) : nullptr;
  PageShowHost* page_host = script ? nullptr : new PageShowHost(*application, *platform);
  // The page has no threads: the files it is given are listed and read as the
  // browser reads them, between the turns.
  auto* tunes =
      new volmira::TuneCollection(volmira::TuneReading::source_pace, "volmira", platform->files());
  platform->files().on_read([tunes] { tunes->pump(); });
  auto* show = new volmira::VisualShow(
      counting ? static_cast<volmira::ShowHost&>(*counting) : *page_host, platform->sound(), tunes);
  if (page_host) page_host->follow(*show->transport);
  application->follow_player(show->player->stopped);
  follow_page_drops(*application, *tunes, *platform);
  application->add_part(*show);
  application->add_part(*new TuneAnnouncer(*platform, *show));
  if (script) {
    auto* run = new volmira::ScriptedRun(
        *new volmira::HeadlessOptions(*script), *counting,
        [platform](const volmira::Message& message) { platform->deliver_through_page(message); },
        [platform](uint32_t frame, const volmira::PixelImage& skin) {
          platform->hand_snapshot(frame, skin.pixels.data());
        });
    application->add_part(*run);
    run->queue_clicks_for(1);
  }
  platform->run_turns(run_turn, application);
  return 0;
}
