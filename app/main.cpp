#include "app/application.h"
#include "platform/sdl_platform.h"
#include "platform/unavailable_sound_device.h"

int main() {
  volmira::UnavailableSoundDevice sound;
  volmira::SdlPlatform platform(sound);
  volmira::Application application(platform);
  application.create_window("Volmira by KVR", 286, 236);
  application.run_message_loop();
  return 0;
}
