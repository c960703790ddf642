// The entry point of the Windows build: the music disk on the Win32 window and
// waveOut sound.
#include <windows.h>

#include "app/music_disk.h"
#include "platform/win32_platform.h"
#include "platform/win32_sound_device.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  // Created once and never destroyed, like everything the disk runs on.
  auto* sound = new volmira::Win32SoundDevice;
  return volmira::run_music_disk(*new volmira::Win32Platform(*sound));
}
