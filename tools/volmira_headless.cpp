// volmira-headless: runs the whole music disk (application, show, player, audio
// thread, transport) on the headless platform, on a virtual clock, so that the
// same arguments give the same pictures and sound on every run.
//
//   volmira-headless --frames N --out-dir DIR [--tick-ms MS] [--click BUTTON@F]...
//                    [--drop PATH@F]... [--snapshot F]... [--audio] [FILE...]
//
// Given tune files or folders of them, the disk plays those instead of its own;
// --drop drops a file or folder on the window just before show frame F.

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/headless_options.h"
#include "app/music_disk.h"
#include "app/program_options.h"
#include "app/scripted_run.h"
#include "app/tune_collection.h"
#include "platform/headless/headless_lockstep_platform.h"
#include "platform/headless/headless_platform.h"
#include "platform/headless/headless_sound_device.h"
#include "platform/headless/headless_virtual_clock.h"
#include "platform/program_arguments.h"
#include "platform/utf8_path.h"
#include "show/visual_show.h"
#include "tools/files/png_file.h"
#include "tools/files/wav_file.h"

namespace volmira {
namespace {

constexpr int exit_output_failed = 1;

constexpr ProgramText program = {
    "volmira-headless",
    "usage: volmira-headless --frames N --out-dir DIR [--tick-ms MS] [--click BUTTON@F]...\n"
    "                        [--drop PATH@F]... [--snapshot F]... [--audio] [FILE...]\n"
    "Runs the whole music disk on a virtual clock, with no window and no sound device,\n"
    "and writes what it showed and played into DIR. Given tune files or folders of\n"
    "them, the disk plays those instead of its own.\n"
    "\n"
    "  --frames N         run N show frames\n"
    "  --out-dir DIR      where the files go (made when missing)\n"
    "  --tick-ms MS       milliseconds of the virtual clock per loop turn (default 7)\n"
    "  --click BUTTON@F   click BUTTON (prev, play, stop, next, mode, close, minimise)\n"
    "                     just before show frame F\n"
    "  --drop PATH@F      drop a file or folder on the window just before show frame F\n"
    "  --snapshot F       write the window after show frame F as DIR/frame-F.png\n"
    "  --audio            write everything played as DIR/audio.wav\n"
    "  --help             show this text\n"
    "  --version          show the version\n"};

int run(const HeadlessOptions& options) {
  std::error_code ignored;
  std::filesystem::create_directories(path_of_utf8(options.out_dir), ignored);

  VirtualClock clock;
  HeadlessSoundDevice recorder(clock);
  HeadlessLockstepPlatform platform(recorder, clock);
  platform.tick_ms = options.tick_ms;

  Application app(platform);
  open_disk_window(app);
  FrameCountingHost host(app);
  // Files listed and read there and then, so that every run plays them alike.
  TuneCollection tunes(TuneReading::there_and_then, "volmira-headless");
  const bool files_given = tunes.start_with(options.files);
  VisualShow show(host, platform.sound(), &tunes, files_given);
  bool failed = false;
  ScriptedRun script(
      options, host, [&platform](const Message& message) { platform.queue(message); },
      [&](uint32_t frame, const PixelImage& skin) {
        const std::string path = options.out_dir + "/frame-" + std::to_string(frame) + ".png";
        if (!write_png(path, skin.pixels.data(), skin.width, skin.height)) {
          std::fprintf(stderr, "volmira-headless: cannot write %s\n", path.c_str());
          failed = true;
        }
      },
      [&platform](std::vector<std::string> paths) { platform.drop(std::move(paths)); });
  follow_drops(app, tunes);
  app.add_part(show);
  app.add_part(script);
  script.queue_clicks_for(1);
  app.run_message_loop();
  recorder.stop_threads();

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
  const std::vector<std::string> args = volmira::program_arguments(argc, argv);
  if (const auto status = volmira::answer_common_request(args, volmira::program)) return *status;
  std::string error;
  const auto options = volmira::parse_headless_options(args, error);
  if (!options) {
    volmira::refuse(volmira::program, error);
    std::fputs(volmira::program.usage, stderr);
    return volmira::refused_status;
  }
  return volmira::run(*options);
}
