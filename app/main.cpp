#include <cstdio>
#include <cstdlib>

#include "app/command_line.h"
#include "app/music_disk.h"
#include "platform/mpris_raise.h"
#include "platform/mpris_service.h"
#include "platform/scaled_platform.h"
#include "platform/sdl_platform.h"
#include "platform/sdl_sound_device.h"

int main(int argc, char** argv) {
  const volmira::CommandLine command = volmira::read_command_line(
      std::vector<std::string>(argv + 1, argv + argc), std::getenv("VOLMIRA_SCALE"));
  switch (command.action) {
    case volmira::CommandLine::Action::help:
      std::fputs(volmira::usage_text().c_str(), stdout);
      return 0;
    case volmira::CommandLine::Action::version:
      std::fputs(volmira::version_line().c_str(), stdout);
      return 0;
    case volmira::CommandLine::Action::refuse:
      std::fprintf(stderr, "volmira: %s\n", command.problem.c_str());
      return volmira::refused_status;
    case volmira::CommandLine::Action::run:
      break;
  }
  // One disk at a time: a second launch brings the running one to the front.
  if (volmira::raise_running_disk()) return 0;
  // Created once and never destroyed: the audio thread plays through the sound
  // device and the show's player until the process ends.
  auto* sound = new volmira::SdlSoundDevice;
  auto* desktop = new volmira::SdlPlatform(*sound);
  desktop->use_media_controls(volmira::MprisService::start(*desktop));
  volmira::Platform* platform = desktop;
  if (command.scale != 1) platform = new volmira::ScaledPlatform(*platform, command.scale);
  return volmira::run_music_disk(*platform, command.files);
}
