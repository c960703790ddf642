/*
 * Tumbles a cloud of ring points and plots those on the near side as small squares. The model must
 * be built before the first picture. Each frame advances two accumulators, derives a scale and
 * three angles from them, projects the points into the screen arrays and plots from there. In
 * those arrays 0 marks a point that is not to be plotted.
 */
#include "show/dot_sphere.h"

#include <cmath>

#include "show/canvas.h"
#include "show/sine_tables.h"

namespace volmira {

namespace {

constexpr int ring_points = 64;
constexpr int ring_count = DotSphere::point_count / ring_points;
constexpr double model_radius = 32;
constexpr int last_column = 254;  // a dot covers its column and the next
constexpr int last_row = 190;     // and its row and the next

int32_t trunc32(double value) {
  return static_cast<int32_t>(value);
}

}  // namespace

void DotSphere::build_sphere() {
  const double pi = pi_f;
  for (int n = 0; n < ring_count; ++n) {
    const double t = 8 * n;
    // Ring 4 has t = 32, so its radius is 32 × sin(π/4) = 22.6, cut to 22, while its height keeps
    // the fraction.
    const double r = trunc32(model_radius * std::sin(2 * pi * t / 256));
    for (int k = 0; k < ring_points; ++k) {
      // The angle grows by π/16 per point, so 64 points go round twice and the second 32 fall on
      // the first.
      const double v = 8 * (k + 1);
      const int i = ring_points * n + k;
      sphere_x[i] = std::cos(pi * v / 128) * r;
      sphere_y[i] = model_radius * std::cos(pi * t / 128);
      sphere_z[i] = std::sin(pi * v / 128) * r;
    }
  }
}

void DotSphere::draw_dot_sphere(uint32_t* canvas) {
  step_dot_sphere();
  paint_dot_sphere(canvas);
}

void DotSphere::step_dot_sphere() {
  sphere_zoom_acc = static_cast<float>(static_cast<double>(sphere_zoom_acc) + 0.5);
  sphere_spin_acc = static_cast<float>(static_cast<double>(sphere_spin_acc) + 0.7);
}

void DotSphere::paint_dot_sphere(uint32_t* canvas) {
  const double pi = pi_f;
  // The scale swings between 0.3 and 6.3. The accumulator's initial 384 gives a sine of −1, so the
  // sphere starts near its smallest; at 6.3 its radius is about 201 pixels and dots pass the
  // canvas edges.
  const float scale = static_cast<float>(3 * std::sin(2 * pi * sphere_zoom_acc / 512) + 3.3);
  const double beta = pi * sphere_spin_acc / 512;
  // The angles are held as float, but their cosines and sines are taken in double:
  // widened here so that std::cos and std::sin pick the double overloads.
  const double angle_y = static_cast<float>(3 * std::cos(beta));
  const double angle_x = static_cast<float>(4 * std::sin(beta));
  const double angle_z = static_cast<float>(-5 * std::sin(beta));
  project_points(scale, std::cos(angle_y), std::sin(angle_y), std::cos(angle_x), std::sin(angle_x),
                 std::cos(angle_z), std::sin(angle_z));
  plot_points(canvas);
}

void DotSphere::project_points(float scale, double cos_y, double sin_y, double cos_x, double sin_x,
                               double cos_z, double sin_z) {
  for (int i = first_drawn; i < point_count; ++i) {
    const int32_t x = trunc32(scale * sphere_x[i]);
    const int32_t y = trunc32(scale * sphere_y[i]);
    const int32_t z = trunc32(scale * sphere_z[i]);
    // The turns go about y, then x, then z, each working on the truncated result of the one
    // before, so reordering or merging them shifts dots.
    const int32_t x1 = trunc32(x * cos_y + z * sin_y);
    const int32_t z1 = trunc32(z * cos_y - x * sin_y);
    const int32_t y2 = trunc32(y * cos_x - z1 * sin_x);
    const int32_t z2 = trunc32(y * sin_x + z1 * cos_x);
    const int32_t x3 = trunc32(x1 * cos_z - y2 * sin_z);
    const int32_t y3 = trunc32(x1 * sin_z + y2 * cos_z);
    const int32_t column = x3 + canvas_width / 2;
    const int32_t row = y3 + canvas_height / 2;
    // The last turn leaves depth alone, so z2 already decides which side faces the viewer.
    const bool shown =
        z2 >= 0 && column >= 0 && column <= last_column && row >= 0 && row <= last_row;
    screen_x[i] = shown ? column : 0;
    screen_y[i] = shown ? row : 0;
  }
}

void DotSphere::plot_points(uint32_t* canvas) const {
  for (int i = first_drawn; i < point_count; ++i) {
    if (screen_y[i] <= 0 || screen_x[i] <= 0) continue;
    uint32_t* top_left = canvas + screen_y[i] * canvas_width + screen_x[i];
    top_left[0] = top_left[1] = dot_colour;
    top_left[canvas_width] = top_left[canvas_width + 1] = dot_colour;
  }
}

}  // namespace volmira
