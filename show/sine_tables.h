#pragma once

#include <array>
#include <bit>
#include <cstdint>

namespace volmira {

// The single-precision value of π; every sine and cosine of the show uses it.
inline constexpr float pi_f = std::bit_cast<float>(0x40490FDBu);

using SineTable = std::array<float, 256>;

// The show's five tables, computed in double from pi_f and stored as float.
struct SineTables {
  SineTable ease_table;        // sin(π i / 512) × 256: the slider's quarter sine
  SineTable wave_table;        // (sin(2π i / 256) + 1) × 84: scroller, checkerboard, rings
  SineTable bar_wave;          // (sin(2π i / 256) + 1) × 88: raster bars
  SineTable bounce_table;      // 128 − sin(π i / 256) × 128: the ball's bounce
  SineTable check_size_table;  // sin(4π i / 256) × 8 + 16: checkerboard band height

  // Builds them in the order listed.
  static SineTables build();
};

}  // namespace volmira
