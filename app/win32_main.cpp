// The entry point of the Windows build: the music disk on the Win32 window and
// waveOut sound, one copy at a time, at the scale the screen's pixel density asks
// for, following it from monitor to monitor, unless the command line or
// VOLMIRA_SCALE names one. The files Windows passes on the command line (dropped on
// the program, or opened with it) are played instead of the disk's tunes; a second
// copy tells of those it cannot play.
#include <windows.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/file_playlist.h"
#include "app/music_disk.h"
#include "platform/program_arguments.h"
#include "platform/scaled_platform.h"
#include "platform/win32/program/win32_answer_output.h"
#include "platform/win32/program/win32_pixel_density.h"
#include "platform/win32/program/win32_single_instance.h"
#include "platform/win32/win32_platform.h"
#include "platform/win32/win32_sound_device.h"

namespace {

void write_disk_answer(const std::string& text, bool to_error) {
  volmira::write_answer(text, to_error, volmira::disk_window_name);
}

// A second copy tells its user of the files that cannot play, listed as the running
// copy lists them, hands over the others and ends, with status 1 when none can play
// (what the running copy plays then goes on).
int hand_over(const std::vector<std::string>& files) {
  std::vector<std::string> messages;
  const std::unique_ptr<volmira::TuneList> list = volmira::file_playlist(files, messages);
  std::string text;
  for (const std::string& message : messages) text += "volmira: " + message + "\n";
  if (!text.empty()) write_disk_answer(text, true);
  const bool playable = files.empty() || !list->files.empty();
  volmira::hand_over_to_running_copy(volmira::disk_window_name,
                                     playable ? files : std::vector<std::string>{});
  return playable ? 0 : 1;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  const volmira::CommandLine command = volmira::read_command_line(
      volmira::program_arguments(__argc, __argv), std::getenv("VOLMIRA_SCALE"),
      volmira::primary_monitor_scale(volmira::max_window_scale));
  if (const auto status = volmira::answer_command_line(command, write_disk_answer)) return *status;
  if (volmira::another_copy_runs(volmira::disk_window_name)) return hand_over(command.files);
  // Created once and never destroyed, like everything the disk runs on.
  auto* sound = new volmira::Win32SoundDevice;
  return volmira::run_music_disk(
      volmira::scaled_by(*new volmira::Win32Platform(*sound), command.scale, !command.scale_named),
      command.files);
}
