#pragma once

#include <array>
#include <cstdint>

namespace volmira {

// Effect 3: a sphere of 2 × 2 green dots that tumbles about three axes and swells
// and shrinks, with every step of the transform truncated to whole pixels.
struct DotSphere {
  static constexpr int point_count = 1024;  // 16 rings of 64 points
  static constexpr int first_drawn = 64;    // ring 0 is the pole, never drawn
  static constexpr uint32_t dot_colour = 0x0000FF40;

  // Fills the model points.
  void build_sphere();
  // One show frame: the step, then the dots.
  void draw_dot_sphere(uint32_t* canvas);
  // Turns and swells the sphere on by one frame.
  void step_dot_sphere();
  // Projects the sphere as it now stands and draws the dots facing the viewer
  // into a canvas the caller has cleared.
  void paint_dot_sphere(uint32_t* canvas);

  std::array<double, point_count> sphere_x{};
  std::array<double, point_count> sphere_y{};
  std::array<double, point_count> sphere_z{};
  std::array<int32_t, point_count> screen_x{};
  std::array<int32_t, point_count> screen_y{};

  float sphere_zoom_acc = 384.0f;
  float sphere_spin_acc = 0.0f;

 private:
  void project_points(float scale, double cos_y, double sin_y, double cos_x, double sin_x,
                      double cos_z, double sin_z);
  void plot_points(uint32_t* canvas) const;
};

}  // namespace volmira
