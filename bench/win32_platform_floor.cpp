// What the Windows program's platform costs with none of its own work: the Win32
// backend itself, with the disk's borderless window, loop (every queued message, a
// paint of the whole picture at every turn, an invalidation and a wait of at most
// the show's 6 ms pacing) and waveOut device, fed silence from a time-critical
// thread in six 20 ms buffers, at most five queued, but no show, no player and no
// sound chip. Run beside volmira.exe under Wine, its CPU use is the floor under the
// program's own.
//   platform_floor.exe
// Runs until it is closed or killed. Answers --help, --version and any other
// argument as the disk's programs do, on the standard output and error Wine hands
// it.
#include <windows.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/platform_floor_program.h"
#include "platform/program_arguments.h"
#include "platform/win32/win32_platform.h"
#include "platform/win32/win32_sound_device.h"

namespace {

constexpr int32_t window_width = 286;
constexpr int32_t window_height = 236;
constexpr uint32_t frame_interval_ms = 6;
constexpr uint32_t buffer_bytes = 882 * 4;  // one tune frame, 20 ms
constexpr int queued_at_most = 5;

struct Silence {
  volmira::SoundDevice* device = nullptr;
  std::array<std::array<uint8_t, buffer_bytes>, queued_at_most + 1> bytes{};
  std::array<volmira::SoundBuffer, queued_at_most + 1> buffers;
};

// Buffer after buffer, each prepared, written and unprepared as the player does,
// the next one waited for while five are queued.
void play_silence(void* data) {
  auto& silence = *static_cast<Silence*>(data);
  for (size_t next = 0;; next = (next + 1) % silence.buffers.size()) {
    volmira::SoundBuffer& buffer = silence.buffers[next];
    if (buffer.data != nullptr) {
      while (!buffer.done) silence.device->wait_until_played(buffer, 1000);
      silence.device->unprepare(buffer);
    }
    buffer.data = silence.bytes[next].data();
    buffer.length = buffer_bytes;
    buffer.done = false;
    silence.device->prepare(buffer);
    silence.device->write(buffer);
  }
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  if (const auto status = volmira::answer_positional_only(
          volmira::program_arguments(__argc, __argv), volmira::platform_floor_program, 0, 0)) {
    return *status;
  }
  auto* sound = new volmira::Win32SoundDevice;
  auto* platform = new volmira::Win32Platform(*sound);
  if (!platform->register_window_class("Platform floor")) return 1;
  const volmira::Point screen = platform->screen_size();
  if (!platform->create_window(
          "Platform floor",
          {volmira::centred(screen.x, window_width), volmira::centred(screen.y, window_height)},
          window_width, window_height) ||
      !sound->open_output()) {
    return 1;
  }
  static Silence silence;
  silence.device = sound;
  sound->start_thread(play_silence, &silence);
  std::vector<uint32_t> picture(window_width * window_height);
  uint32_t last_frame = platform->time_ms();
  for (;;) {
    volmira::Message message;
    while (platform->peek_message(message)) {
      if (message.kind == volmira::MessageKind::quit || message.kind == volmira::MessageKind::close)
        return 0;
      // A changing picture, so that every paint carries new pixels.
      if (message.kind == volmira::MessageKind::paint) {
        picture[platform->time_ms() % picture.size()] ^= 0x00FFFFFF;
        platform->present(picture.data(), window_width, window_height);
      }
    }
    platform->invalidate_window();
    // The show's pacing: a frame once 6 ms have passed, the wait until the next.
    const uint32_t now = platform->time_ms();
    if (now - last_frame >= frame_interval_ms) last_frame = now;
    platform->wait_for_message(frame_interval_ms - (now - last_frame));
  }
}
