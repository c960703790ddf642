#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "assets/asset_lookup.h"
#include "platform/headless/headless_sound_device.h"
#include "sound/music_player.h"
#include "tests/support/embedded_tunes.h"
#include "tests/support/tune_bytes.h"

namespace volmira {
namespace {

constexpr size_t busy_frames = 3000;  // one minute of sound

// A tune that keeps every generator busy: moving tone periods on all three
// channels, noise, and an envelope restarted now and then.
std::vector<uint8_t> busy_tune() {
  std::vector<TuneFrame> frames;
  for (size_t f = 0; f < busy_frames; ++f) {
    TuneFrame frame{};
    frame[0] = static_cast<uint8_t>(30 + f * 7);
    frame[2] = static_cast<uint8_t>(90 + f * 3);
    frame[4] = static_cast<uint8_t>(200 - f);
    frame[6] = f % 32;
    frame[7] = 0x30;
    frame[8] = 15;
    frame[9] = 0x10;
    frame[10] = static_cast<uint8_t>(f % 16);
    frame[11] = 60;
    frame[13] = f % 25 == 0 ? 14 : 255;
    frames.push_back(frame);
  }
  return tune_bytes("Busy", "Benchmark", frames);
}

// Renders the first embedded tune (or the busy tune when none is embedded) from
// its first frame to its end, as volmira-render does.
void BM_RenderWholeTune(benchmark::State& state) {
  const std::vector<uint16_t> embedded = embedded_tune_ids();
  const std::vector<uint8_t> busy = embedded.empty() ? busy_tune() : std::vector<uint8_t>{};
  const uint8_t* tune = embedded.empty() ? busy.data() : find_asset(embedded.front()).data;
  state.SetLabel(embedded.empty() ? "busy synthetic tune" : "tune " + std::to_string(embedded[0]));

  HeadlessSoundDevice device;
  auto player = std::make_unique<MusicPlayer>(device);
  size_t frames = 0;
  for (auto _ : state) {
    player->load_tune_data(tune);
    while (!player->finished) player->play_frame();
    frames += player->frame_count;
    state.PauseTiming();
    device.take_recording();
    state.ResumeTiming();
  }
  state.counters["tune_frames_per_second"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderWholeTune)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace volmira
