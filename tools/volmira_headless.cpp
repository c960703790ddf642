// volmira-headless: runs the whole music disk (application, show, player, audio
// thread, transport) on the headless platform, on a virtual clock, so that the
// same arguments give the same pictures and sound on every run.
//
//   volmira-headless --frames N --out-dir DIR [--tick-ms MS] [--click BUTTON@F]...
//                    [--snapshot F]... [--audio]

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/application.h"
#include "platform/headless_platform.h"
#include "platform/headless_sound_device.h"
#include "platform/headless_virtual_clock.h"
#include "show/visual_show.h"
#include "tools/headless_options.h"
#include "tools/png_file.h"
#include "tools/version_option.h"
#include "tools/wav_file.h"

namespace volmira {
namespace {

constexpr int exit_bad_arguments = 2;
constexpr int exit_output_failed = 1;

// The headless platform whose every sleep also moves the sound device's clock on,
// by the same step, and lets the audio thread catch up before the loop goes on.
class LockstepPlatform : public HeadlessPlatform {
 public:
  LockstepPlatform(SoundDevice& sound, VirtualClock& clock)
      : HeadlessPlatform(sound), clock_(clock) {}

  void sleep_ms(uint32_t ms) override {
    HeadlessPlatform::sleep_ms(ms);
    clock_.advance(tick_ms);
  }

 private:
  VirtualClock& clock_;
};

// The Application as the show's host, counting the show frames it grants.
class FrameCountingHost : public ShowHost {
 public:
  explicit FrameCountingHost(Application& app) : app_(app) {}

  bool frame_due() override {
    const bool due = app_.frame_due();
    if (due) ++frames_;
    return due;
  }
  ControlFlags& controls() override { return app_.controls(); }
  PixelImage& skin() override { return app_.skin(); }
  uint32_t frames() const { return frames_; }

 private:
  Application& app_;
  uint32_t frames_ = 0;
};

// Registered after the show: after each show frame it writes the snapshots due,
// queues the clicks for the next frame, and after the last frame asks the window
// to close.
class RunScript : public ShowPart {
 public:
  RunScript(const HeadlessOptions& options, FrameCountingHost& host, HeadlessPlatform& platform)
      : options_(options), host_(host), platform_(platform) {}

  // Clicks for show frame `frame`, delivered at the next turn of the loop.
  void queue_clicks_for(uint32_t frame) {
    for (const ScriptedClick& click : options_.clicks) {
      if (click.frame != frame) continue;
      const uint32_t at = pack_position(click.x, click.y);
      platform_.queue({MessageKind::left_button_down, 0, at});
      platform_.queue({MessageKind::left_button_up, 0, at});
    }
  }

  void tick() override {
    const uint32_t frame = host_.frames();
    if (frame == last_frame_) return;
    last_frame_ = frame;
    if (std::count(options_.snapshots.begin(), options_.snapshots.end(), frame) > 0)
      write_snapshot(frame);
    if (frame == options_.frames) {
      platform_.queue({MessageKind::close});
    } else {
      queue_clicks_for(frame + 1);
    }
  }

  bool output_failed() const { return output_failed_; }

 private:
  void write_snapshot(uint32_t frame) {
    const std::string path = options_.out_dir + "/frame-" + std::to_string(frame) + ".png";
    const PixelImage& skin = host_.skin();
    if (!write_png(path, skin.pixels.data(), skin.width, skin.height)) {
      std::fprintf(stderr, "volmira-headless: cannot write %s\n", path.c_str());
      output_failed_ = true;
    }
  }

  const HeadlessOptions& options_;
  FrameCountingHost& host_;
  HeadlessPlatform& platform_;
  uint32_t last_frame_ = 0;
  bool output_failed_ = false;
};

int run(const HeadlessOptions& options) {
  std::error_code ignored;
  std::filesystem::create_directories(options.out_dir, ignored);

  VirtualClock clock;
  HeadlessSoundDevice recorder(clock);
  LockstepPlatform platform(recorder, clock);
  platform.tick_ms = options.tick_ms;

  Application app(platform);
  app.create_window("Volmira by KVR", 286, 236);
  FrameCountingHost host(app);
  VisualShow show(host, platform.sound());
  RunScript script(options, host, platform);
  app.add_part(show);
  app.add_part(script);
  script.queue_clicks_for(1);
  app.run_message_loop();
  recorder.stop_threads();

  bool failed = script.output_failed();
  if (options.audio) {
    const std::vector<uint8_t> pcm = recorder.recording();
    const std::string path = options.out_dir + "/audio.wav";
    if (!write_wav_file(path, pcm.data(), pcm.size())) {
      std::fprintf(stderr, "volmira-headless: cannot write %s\n", path.c_str());
      failed = true;
    }
  }
  return failed ? exit_output_failed : 0;
}

}  // namespace
}  // namespace volmira

int main(int argc, char** argv) {
  if (volmira::print_version_if_asked(argc, argv, "volmira-headless")) return 0;
  std::string error;
  const auto options =
      volmira::parse_headless_options(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    std::fprintf(stderr,
                 "volmira-headless: %s\n"
                 "usage: volmira-headless --frames N --out-dir DIR [--tick-ms MS] "
                 "[--click BUTTON@F]... [--snapshot F]... [--audio]\n",
                 error.c_str());
    return volmira::exit_bad_arguments;
  }
  return volmira::run(*options);
}
