#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/headless/headless_platform.h"
#include "platform/headless/headless_sound_device.h"
#include "platform/scaled_platform.h"

namespace volmira {
namespace {

// One paint of the 286 × 236 skin through the enlarged window, the argument its
// scale, up to the backend's own copy (here the headless framebuffer's).
void BM_ScaledPresent(benchmark::State& state) {
  HeadlessSoundDevice sound;
  HeadlessPlatform headless(sound);
  ScaledPlatform scaled(headless, static_cast<int32_t>(state.range(0)));
  scaled.create_window("bench", {0, 0}, 286, 236);
  const std::vector<uint32_t> skin(286 * 236, 0x00123456);
  for (auto _ : state) {
    scaled.present(skin.data(), 286, 236);
    benchmark::DoNotOptimize(headless.framebuffer.data());
  }
}
BENCHMARK(BM_ScaledPresent)->Arg(1)->Arg(3)->Arg(8);

}  // namespace
}  // namespace volmira
