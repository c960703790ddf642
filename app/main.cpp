#include <cstdio>
#include <cstdlib>

#include "app/command_line.h"
#include "app/music_disk.h"
#include "platform/linux_desktop/mpris_hand_over.h"
#include "platform/linux_desktop/mpris_service.h"
#include "platform/scaled_platform.h"
#include "platform/sdl/sdl_end_signals.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/sdl_sound_device.h"

namespace {

void write_answer(const std::string& text, bool to_error) {
  std::fputs(text.c_str(), to_error ? stderr : stdout);
}

}  // namespace

int main(int argc, char** argv) {
  volmira::end_signals::install();
  const volmira::CommandLine command = volmira::read_command_line(
      std::vector<std::string>(argv + 1, argv + argc), std::getenv("VOLMIRA_SCALE"));
  if (const auto status = volmira::answer_command_line(command, write_answer)) return *status;
  // One disk at a time: a second launch hands its files to the running one and
  // brings it to the front.
  if (volmira::hand_over_to_running_disk(command.files)) return 0;
  // Created once and never destroyed: the audio thread plays through the sound
  // device and the show's player until the process ends.
  auto* sound = new volmira::SdlSoundDevice;
  auto* desktop = new volmira::SdlPlatform(*sound);
  desktop->use_media_controls(volmira::MprisService::start(*desktop));
  return volmira::run_music_disk(volmira::scaled_by(*desktop, command.scale), command.files);
}
