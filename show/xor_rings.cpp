/*
 * Draws concentric rings into two square images once, then shows a moving canvas-sized window of
 * each, joined by exclusive or. A step only advances four accumulators; painting turns them into
 * window corners through the wave table and changes no state, so a picture can be skipped without
 * altering the motion. The ring images must be drawn before the first painting, or the canvas
 * comes out black.
 */
#include "show/xor_rings.h"

#include <array>
#include <cmath>

#include "show/canvas.h"
#include "show/table_index.h"

namespace volmira {

namespace {

constexpr int first_radius = 24;
constexpr int ring_count = 12;
constexpr int ring_width = 10;  // radii drawn per ring, and radii skipped after it
constexpr int ring_steps = 4096;
constexpr double centre = 256;
// The wave table spans 0 to 168, so the top row stays within 80 to 248 and the window's last row
// is at most 248 + 191 = 439, inside the 512-row image.
constexpr double window_top_base = 80;
constexpr double window_left_base = 56;

// The cosines and sines of the 4096 angles, shared by all 120 radii.
struct RingAngles {
  std::array<double, ring_steps> cos_theta;
  std::array<double, ring_steps> sin_theta;

  RingAngles() {
    for (int j = 0; j < ring_steps; ++j) {
      const double theta = 2 * static_cast<double>(pi_f) * j / ring_steps;
      cos_theta[j] = std::cos(theta);
      sin_theta[j] = std::sin(theta);
    }
  }
};

float stepped(float acc, double step) {
  return static_cast<float>(static_cast<double>(acc) + step);
}

int window_offset(const SineTable& wave_table, float acc, double base) {
  // The accumulators are never wrapped; the index keeps only the low byte, so −1.3 rounds up to −1
  // and reads entry 255.
  return static_cast<int>(static_cast<double>(wave_table[ceil_index(acc)]) + base);
}

}  // namespace

XorRings::XorRings() : rings_a(image_size * image_size, 0), rings_b(image_size * image_size, 0) {}

void XorRings::draw_rings(std::vector<uint32_t>& image, uint32_t colour) {
  const RingAngles angles;
  int r = first_radius;
  for (int ring = 0; ring < ring_count; ++ring) {
    for (int radius = 0; radius < ring_width; ++radius, ++r) {
      // At the largest radius, 253, neighbouring angles lie about 0.39 pixels apart, so the
      // circles have no gaps.
      for (int j = 0; j < ring_steps; ++j) {
        const int row = static_cast<int>(centre + r * angles.cos_theta[j]);
        const int column = static_cast<int>(centre + r * angles.sin_theta[j]);
        image[row * image_size + column] = colour;
      }
    }
    // Ring 0 covers radii 24 to 33 and ring 1 starts at 44; the last ends at 253, keeping
    // coordinates within 3 to 509.
    r += ring_width;
  }
}

void XorRings::draw_xor_rings(uint32_t* canvas, const SineTable& wave_table) {
  step_xor_rings();
  paint_xor_rings(canvas, wave_table);
}

void XorRings::step_xor_rings() {
  rings_a_row_acc = stepped(rings_a_row_acc, 0.45);
  rings_a_col_acc = stepped(rings_a_col_acc, -0.77);
  rings_b_row_acc = stepped(rings_b_row_acc, -0.5);
  rings_b_col_acc = stepped(rings_b_col_acc, 0.3);
}

void XorRings::paint_xor_rings(uint32_t* canvas, const SineTable& wave_table) const {
  const int top_a = window_offset(wave_table, rings_a_row_acc, window_top_base);
  const int left_a = window_offset(wave_table, rings_a_col_acc, window_left_base);
  const int top_b = window_offset(wave_table, rings_b_row_acc, window_top_base);
  const int left_b = window_offset(wave_table, rings_b_col_acc, window_left_base);

  for (int y = 0; y < canvas_height; ++y) {
    const uint32_t* a = rings_a.data() + (top_a + y) * image_size + left_a;
    const uint32_t* b = rings_b.data() + (top_b + y) * image_size + left_b;
    uint32_t* out = canvas + y * canvas_width;
    // Both images use one colour, so overlapping rings cancel to 0.
    for (int x = 0; x < canvas_width; ++x) out[x] = b[x] ^ a[x];
  }
}

}  // namespace volmira
