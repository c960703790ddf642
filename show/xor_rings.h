#pragma once

#include <cstdint>
#include <vector>

#include "show/sine_tables.h"

namespace volmira {

// Effect 2: two identical images of concentric rings; each frame a window of
// each, drifting along `wave_table`, is combined into the canvas by exclusive or.
struct XorRings {
  static constexpr int image_size = 512;
  static constexpr uint32_t ring_colour = 0xFF0000;

  // Allocates both ring images, all 0.
  XorRings();

  // Draws twelve rings, 10 radii wide with gaps of 10, centred on (256, 256).
  static void draw_rings(std::vector<uint32_t>& image, uint32_t colour);
  // One show frame: the step, then the canvas.
  void draw_xor_rings(uint32_t* canvas, const SineTable& wave_table);
  // Moves both windows on.
  void step_xor_rings();
  // Fills the canvas with the exclusive or of the two windows where they now are.
  void paint_xor_rings(uint32_t* canvas, const SineTable& wave_table) const;

  std::vector<uint32_t> rings_a;
  std::vector<uint32_t> rings_b;

  float rings_a_row_acc = 0.0f;
  float rings_a_col_acc = 73.0f;
  float rings_b_row_acc = 129.0f;
  float rings_b_col_acc = 240.0f;
};

}  // namespace volmira
