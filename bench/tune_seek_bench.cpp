// A seek to the end of a 10-minute register recording (30000 frames of 50 Hz),
// every register written every frame as YM files have them: the replay without
// sound that a seek runs, which must stay well under 50 ms.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "sound/music_player.h"
#include "sound/recorded_frames.h"
#include "tests/support/fake_sound_device.h"

namespace volmira {
namespace {

constexpr uint32_t ten_minutes = 30000;

// Tones and envelope drifting every frame, the noise period every few, and the
// envelope restarted every eighth frame (255, not written, in the others).
std::vector<uint8_t> busy_planes() {
  std::vector<uint8_t> planes(RecordedFrames::register_count * size_t{ten_minutes});
  const auto plane = [&planes](int reg, uint32_t frame) -> uint8_t& {
    return planes[reg * size_t{ten_minutes} + frame];
  };
  for (uint32_t f = 0; f < ten_minutes; ++f) {
    plane(0, f) = static_cast<uint8_t>(40 + f % 17);
    plane(2, f) = static_cast<uint8_t>(90 + f % 23);
    plane(4, f) = static_cast<uint8_t>(150 + f % 31);
    plane(5, f) = static_cast<uint8_t>(f / 64 % 4);
    plane(6, f) = static_cast<uint8_t>(1 + f / 3 % 31);
    plane(7, f) = 0x20;
    plane(8, f) = 0x10;
    plane(9, f) = 13;
    plane(10, f) = 15;
    plane(11, f) = static_cast<uint8_t>(3 + f % 11);
    plane(13, f) = f % 8 == 0 ? static_cast<uint8_t>(8 + f / 8 % 8) : 255;
  }
  return planes;
}

void BM_SeekToTheEndOfTenMinutes(benchmark::State& state) {
  FakeSoundDevice device;
  auto player = std::make_unique<MusicPlayer>(device);
  const std::vector<uint8_t> planes = busy_planes();
  RecordedFrames tune;
  tune.frame_count = ten_minutes;
  tune.planes = planes.data();
  player->load_chip_tune(tune);
  for (auto _ : state) {
    player->seek_to_frame(ten_minutes - 1);
    benchmark::DoNotOptimize(player->frame_buffer);
  }
}
BENCHMARK(BM_SeekToTheEndOfTenMinutes)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace volmira
