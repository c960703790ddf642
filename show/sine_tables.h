#pragma once

#include <array>
#include <cstdint>

namespace volmira {

// The single-precision value of π, bits 0x40490FDB; every sine and cosine of the
// show uses it. A hexadecimal literal, exact in any standard library.
inline constexpr float pi_f = 0x1.921FB6p+1f;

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
