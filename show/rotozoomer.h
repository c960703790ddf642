#pragma once

#include <cstdint>

#include "assets/pixel_image.h"

namespace volmira {

// Effect 4: the 128 × 128 texture, tiled, turning back and forth, zooming in and
// out and drifting diagonally, walked in 16.16 fixed point.
struct Rotozoomer {
  static constexpr int texture_size = 128;
  static constexpr int32_t wrap_limit = texture_size << 16;  // 128 texels in 16.16
  static constexpr double angle_unit = 0.02454369260616;     // π/128 radians, 14 digits

  // Fills the canvas with the texture rotated by `angle` units and scaled by `zoom`
  // texels per pixel about the top-left pixel, which shows texel (start_u, start_v).
  static void rotozoom(uint32_t* canvas, const uint32_t* texture, int32_t start_u, int32_t start_v,
                       int32_t angle, double zoom);
  // Decodes the 128 × 128 texture of asset 142 into 0x00RRGGBB pixels.
  void load_texture();
  // One show frame: the step, then the canvas.
  void draw_rotozoomer(uint32_t* canvas);
  // Turns the angle on, takes the frame's angle, zoom and offset for its picture,
  // then moves the zoom and the offset on.
  void step_rotozoomer();
  // Fills the canvas with the picture of the last step.
  void paint_rotozoomer(uint32_t* canvas) const;

  PixelImage texture;

  float roto_angle_acc = 0.0f;
  int32_t roto_scroll = 0;
  double roto_zoom = 0.0;
  double roto_zoom_step = 0.01;

  // What the last step's picture shows.
  int32_t picture_angle = 0;
  int32_t picture_scroll = 0;
  double picture_zoom = 0.0;
};

}  // namespace volmira
