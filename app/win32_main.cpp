// The entry point of the Windows build: the music disk on the Win32 window and
// waveOut sound. The files Windows passes on the command line (dropped on the
// program, or opened with it) are played instead of the disk's tunes.
#include <windows.h>

#include <shellapi.h>

#include <string>
#include <vector>

#include "app/music_disk.h"
#include "platform/win32_platform.h"
#include "platform/win32_sound_device.h"

namespace {

// The arguments after the program's name, as UTF-8.
std::vector<std::string> command_line_files() {
  int count = 0;
  LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> files;
  for (int i = 1; arguments != nullptr && i < count; ++i)
    files.push_back(volmira::utf8_of(arguments[i]));
  LocalFree(arguments);
  return files;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  // Created once and never destroyed, like everything the disk runs on.
  auto* sound = new volmira::Win32SoundDevice;
  return volmira::run_music_disk(*new volmira::Win32Platform(*sound), command_line_files());
}
