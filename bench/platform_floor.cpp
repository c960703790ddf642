// What the desktop program's platform costs with none of its own work: a bare SDL
// program that opens the same window and the same sound device, wakes as often as
// the show's frames are paced, paints as often as the display refreshes and plays
// silence. Its CPU use is the floor under the program's own, on the same machine.
//   platform_floor
// Answers --help, --version and any other argument as the disk's programs do.
// Says "first paint" on stderr once it has painted, then runs until it is closed or
// killed.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/platform_floor_program.h"
#include "platform/program_arguments.h"

namespace {

constexpr int window_width = 286;
constexpr int window_height = 236;
constexpr uint32_t frame_interval_ms = 6;  // the show's pacing
constexpr uint32_t fallback_refresh_hz = 60;
constexpr Uint16 device_samples = 2048;  // the program's device period

void SDLCALL play_silence(void*, Uint8* stream, int length) {
  std::memset(stream, 0, static_cast<size_t>(length));
}

bool open_silent_device() {
  SDL_AudioSpec wanted{};
  wanted.freq = 44100;
  wanted.format = AUDIO_S16LSB;
  wanted.channels = 2;
  wanted.samples = device_samples;
  wanted.callback = play_silence;
  SDL_AudioSpec obtained{};
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (device == 0) return false;
  SDL_PauseAudioDevice(device, 0);
  return true;
}

uint32_t paint_interval_ms(SDL_Window* window) {
  SDL_DisplayMode mode{};
  const bool known = SDL_GetWindowDisplayMode(window, &mode) == 0 && mode.refresh_rate > 0;
  return 1000 / (known ? static_cast<uint32_t>(mode.refresh_rate) : fallback_refresh_hz);
}

// A changing picture, so that every paint carries new pixels.
void paint(SDL_Window* window, std::array<uint32_t, window_width * window_height>& pixels) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == nullptr) return;
  pixels[SDL_GetTicks() % pixels.size()] ^= 0x00FFFFFF;
  SDL_ConvertPixels(window_width, window_height, SDL_PIXELFORMAT_RGB888, pixels.data(),
                    window_width * 4, surface->format->format, surface->pixels, surface->pitch);
  SDL_UpdateWindowSurface(window);
}

uint32_t ms_until(uint32_t last, uint32_t interval, uint32_t now) {
  const uint32_t elapsed = now - last;
  return elapsed < interval ? interval - elapsed : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (const auto status = volmira::answer_positional_only(volmira::program_arguments(argc, argv),
                                                          volmira::platform_floor_program, 0, 0)) {
    return *status;
  }
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) != 0) return 1;
  SDL_Window* window =
      SDL_CreateWindow("Platform floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       window_width, window_height, SDL_WINDOW_BORDERLESS | SDL_WINDOW_SHOWN);
  if (window == nullptr || !open_silent_device()) return 1;
  const uint32_t paint_ms = paint_interval_ms(window);
  static std::array<uint32_t, window_width * window_height> pixels{};
  uint32_t last_frame = SDL_GetTicks();
  uint32_t last_paint = last_frame - paint_ms;
  bool painted = false;
  for (;;) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) return 0;
    }
    const uint32_t now = SDL_GetTicks();
    if (ms_until(last_frame, frame_interval_ms, now) == 0) last_frame = now;
    if (ms_until(last_paint, paint_ms, now) == 0) {
      last_paint = now;
      paint(window, pixels);
      // desktop_bench.sh measures from here, as it does the program from its first paint.
      if (!painted) std::fputs("platform_floor: first paint\n", stderr);
      painted = true;
    }
    const uint32_t timeout =
        std::min(ms_until(last_frame, frame_interval_ms, now), ms_until(last_paint, paint_ms, now));
    if (timeout > 0) SDL_WaitEventTimeout(nullptr, static_cast<int>(timeout));
  }
}
