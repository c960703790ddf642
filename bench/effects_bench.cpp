#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "show/canvas.h"
#include "show/checkerboard_ball.h"
#include "show/dot_sphere.h"
#include "show/raster_bars.h"
#include "show/rotozoomer.h"
#include "show/sine_scroller.h"
#include "show/sine_tables.h"
#include "show/xor_rings.h"

namespace volmira {
namespace {

// One show frame of each effect as the show runs it, on a canvas of the real size.
struct EffectBench {
  SineTables tables = SineTables::build();
  std::vector<uint32_t> canvas = std::vector<uint32_t>(canvas_pixels, 0);
};

void BM_RasterBars(benchmark::State& state) {
  EffectBench b;
  RasterBars bars;
  bars.build_bar_template(0xFF08E958, 0x00101014);
  for (auto _ : state) {
    bars.draw_raster_bars(b.canvas.data(), b.tables.bar_wave);
    benchmark::DoNotOptimize(b.canvas.data());
  }
}
BENCHMARK(BM_RasterBars);

void BM_CheckerboardAndBall(benchmark::State& state) {
  EffectBench b;
  CheckerboardBall effect;
  CheckerboardBall::build_stripes(effect.stripes_a, 0xF0);
  CheckerboardBall::build_stripes(effect.stripes_b, 0x0F);
  effect.load_ball_frames();
  for (auto _ : state) {
    effect.draw_checkerboard(b.canvas.data(), b.tables);
    effect.draw_ball(b.canvas.data(), b.tables.bounce_table);
    benchmark::DoNotOptimize(b.canvas.data());
  }
}
BENCHMARK(BM_CheckerboardAndBall);

void BM_XorRings(benchmark::State& state) {
  EffectBench b;
  XorRings rings;
  XorRings::draw_rings(rings.rings_a, XorRings::ring_colour);
  XorRings::draw_rings(rings.rings_b, XorRings::ring_colour);
  for (auto _ : state) {
    rings.draw_xor_rings(b.canvas.data(), b.tables.wave_table);
    benchmark::DoNotOptimize(b.canvas.data());
  }
}
BENCHMARK(BM_XorRings);

void BM_DotSphere(benchmark::State& state) {
  EffectBench b;
  DotSphere sphere;
  sphere.build_sphere();
  for (auto _ : state) {
    std::fill(b.canvas.begin(), b.canvas.end(), 0u);  // the show's clear_canvas
    sphere.draw_dot_sphere(b.canvas.data());
    benchmark::DoNotOptimize(b.canvas.data());
  }
}
BENCHMARK(BM_DotSphere);

void BM_Rotozoomer(benchmark::State& state) {
  EffectBench b;
  Rotozoomer roto;
  roto.load_texture();
  for (auto _ : state) {
    roto.draw_rotozoomer(b.canvas.data());
    benchmark::DoNotOptimize(b.canvas.data());
  }
}
BENCHMARK(BM_Rotozoomer);

void BM_SineScroller(benchmark::State& state) {
  EffectBench b;
  SineScroller scroller;
  std::fill(scroller.big_font.begin() + SineScroller::glyph_pixels, scroller.big_font.end(),
            SineScroller::glyph_white);  // every letter solid: the most pixels to store
  for (auto _ : state) {
    scroller.draw_scroller(b.canvas.data(), b.tables.wave_table);
    benchmark::DoNotOptimize(b.canvas.data());
  }
}
BENCHMARK(BM_SineScroller);

}  // namespace
}  // namespace volmira
