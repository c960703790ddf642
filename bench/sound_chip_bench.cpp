#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <memory>

#include "sound/music_player.h"
#include "tests/support/fake_sound_device.h"

namespace volmira {
namespace {

constexpr int stream_frames = 64;
constexpr int envelope_restart_every = 8;  // frames; the others leave the envelope running
constexpr uint32_t flush_position = 56576;

using FrameRegisters = std::array<uint8_t, MusicPlayer::register_count>;

// A busy stream: three tones at short, drifting periods, noise on A and B, A on a
// fast triangle envelope, B and C at fixed volumes.
std::array<FrameRegisters, stream_frames> busy_stream() {
  std::array<FrameRegisters, stream_frames> stream{};
  for (int f = 0; f < stream_frames; ++f) {
    stream[f] = {static_cast<uint8_t>(40 + f % 17),
                 0,
                 static_cast<uint8_t>(90 + f % 23),
                 0,
                 static_cast<uint8_t>(150 + f % 31),
                 0,
                 3,
                 0x20,
                 0x10,
                 13,
                 15,
                 6,
                 0,
                 14};
  }
  return stream;
}

// One tune frame of chip and synthesis, as the frame player renders it.
void render_frame(MusicPlayer& player, const FrameRegisters& values, bool restart_envelope) {
  std::memset(player.frame_buffer, 0, player.frame_bytes);
  player.ticks_done = 0;
  player.position = 0;
  player.next_left = player.next_right = player.open_left = player.open_right = 0;
  player.now = player.frame_time;
  for (uint8_t reg = 0; reg < 13; ++reg) player.write_register(reg, values[reg]);
  if (restart_envelope) player.write_register(13, values[13]);
  if (player.position < flush_position) player.render_to(flush_position);
  player.frame_buffer[0] = player.frame_buffer[1];
}

void BM_BusyTuneFrame(benchmark::State& state) {
  FakeSoundDevice device;
  auto player = std::make_unique<MusicPlayer>(device);
  const auto stream = busy_stream();
  int frame = 0;
  for (auto _ : state) {
    render_frame(*player, stream[frame], frame % envelope_restart_every == 0);
    benchmark::DoNotOptimize(player->frame_buffer);
    frame = (frame + 1) % stream_frames;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BusyTuneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace volmira
