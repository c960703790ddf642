#include <cstdio>
#include <cstdlib>

#include "app/application.h"
#include "app/command_line.h"
#include "platform/scaled_platform.h"
#include "platform/sdl_platform.h"
#include "platform/sdl_sound_device.h"
#include "show/visual_show.h"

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
  auto* application = new volmira::Application(*platform);
  application->create_window("Volmira by KVR", 286, 236);
  auto* show = new volmira::VisualShow(*application, platform->sound());
  application->follow_player(show->player->stopped);
  application->add_part(*show);
  application->run_message_loop();
  return 0;
}
