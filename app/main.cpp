#include <cstdio>
#include <cstdlib>

#include "app/command_line.h"
#include "app/music_disk.h"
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
  // Created once and never destroyed: the audio thread plays through the sound
  // device and the show's player until the process ends.
  auto* sound = new volmira::SdlSoundDevice;
  volmira::Platform* platform = new volmira::SdlPlatform(*sound);
  if (command.scale != 1) platform = new volmira::ScaledPlatform(*platform, command.scale);
  return volmira::run_music_disk(*platform, command.files);
}
