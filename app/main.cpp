#include <cstdio>
#include <cstdlib>

#include "app/command_line.h"
#include "app/music_disk.h"
#include "platform/linux_desktop/mpris_hand_over.h"
#include "platform/linux_desktop/mpris_service.h"
#include "platform/program_arguments.h"
#include "platform/scaled_platform.h"
#include "platform/sdl/sdl_end_signals.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/sdl_sound_device.h"

namespace {

void write_answer(const std::string& text, bool to_error) {
  std::fputs(text.c_str(), to_error ? stderr : stdout);
}

// A second launch tells on its own terminal of the files the disk could not play,
// and fails when it could play none.
int reported(const volmira::HandOverAnswer& answer) {
  for (const std::string& message : answer.messages)
    std::fprintf(stderr, "volmira: %s\n", message.c_str());
  return answer.playable ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  volmira::end_signals::install();
  const volmira::CommandLine command = volmira::read_command_line(
      volmira::program_arguments(argc, argv), std::getenv("VOLMIRA_SCALE"));
  if (const auto status = volmira::answer_command_line(command, write_answer)) return *status;
  // Created once and never destroyed: the audio thread plays through the sound
  // device and the show's player until the process ends.
  auto* sound = new volmira::SdlSoundDevice;
  auto* desktop = new volmira::SdlPlatform(*sound);
  // One disk at a time: the first launch takes the disk's name on the bus before
  // anything else, and a later one, even one started at the same moment, hands its
  // files to it and brings it to the front. Should that disk not answer, this one
  // plays on its own, under a name of its own.
  volmira::MprisService* media = volmira::MprisService::start(*desktop);
  if (media != nullptr && !media->holds_disk_name()) {
    if (const auto answer = volmira::hand_over_to_running_disk(command.files)) {
      return reported(*answer);
    }
    media->take_instance_name();
  }
  if (media != nullptr) media->answer_calls();
  desktop->use_media_controls(media);
  return volmira::run_music_disk(volmira::scaled_by(*desktop, command.scale), command.files);
}
