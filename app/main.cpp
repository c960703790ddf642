#include "app/application.h"
#include "platform/sdl_platform.h"
#include "platform/sdl_sound_device.h"
#include "show/visual_show.h"

int main() {
  // Created once and never destroyed: the audio thread plays through the sound
  // device and the show's player until the process ends.
  auto* sound = new volmira::SdlSoundDevice;
  auto* platform = new volmira::SdlPlatform(*sound);
  auto* application = new volmira::Application(*platform);
  application->create_window("Volmira by KVR", 286, 236);
  auto* show = new volmira::VisualShow(*application, platform->sound());
  application->add_part(*show);
  application->run_message_loop();
  return 0;
}
