#include "show/rotozoomer.h"

#include <cmath>

#include "assets/image_loader.h"
#include "show/canvas.h"
#include "show/sine_tables.h"

namespace volmira {

namespace {

constexpr uint16_t texture_asset = 142;
constexpr double angle_swing = 360;  // the angle runs between −360 and 360 units
constexpr double fixed_one = 65536;  // 1.0 in 16.16
constexpr double zoom_step = 0.01;
constexpr double zoom_top = 3.1;      // above this the zoom turns down
constexpr double zoom_bottom = 0.02;  // below this it turns up

// Brings a 16.16 coordinate that has left 0 .. 128 texels by less than 128 texels
// back in: subtracting or adding the power-of-two limit once is the same as keeping
// the low 23 bits, without a branch.
int32_t wrapped(int32_t coordinate) {
  return coordinate & (Rotozoomer::wrap_limit - 1);
}

}  // namespace

void Rotozoomer::rotozoom(uint32_t* canvas, const uint32_t* texture, int32_t start_u,
                          int32_t start_v, int32_t angle, double zoom) {
  const double theta = angle * angle_unit;
  const int32_t du = static_cast<int32_t>(std::cos(theta) * zoom * fixed_one);
  const int32_t dv = static_cast<int32_t>(std::sin(theta) * zoom * fixed_one);
  int32_t u_row = wrapped(start_u << 16);
  int32_t v_row = wrapped(start_v << 16);
  for (int y = 0; y < canvas_height; ++y) {
    int32_t u = u_row;
    int32_t v = v_row;
    uint32_t* out = canvas + y * canvas_width;
    for (int x = 0; x < canvas_width; ++x) {
      out[x] = texture[(v >> 16) * texture_size + (u >> 16)];
      u = wrapped(u + du);
      v = wrapped(v + dv);
    }
    u_row = wrapped(u_row - dv);
    v_row = wrapped(v_row + du);
  }
}

void Rotozoomer::load_texture() {
  texture = load_indexed_image(texture_asset);
  pack_pixels(texture);
}

void Rotozoomer::draw_rotozoomer(uint32_t* canvas) {
  step_rotozoomer();
  paint_rotozoomer(canvas);
}

void Rotozoomer::step_rotozoomer() {
  roto_angle_acc = static_cast<float>(static_cast<double>(roto_angle_acc) + 1.0);
  const double pi = pi_f;
  picture_angle = static_cast<int32_t>(angle_swing * std::sin(pi * roto_angle_acc / 1024));
  picture_scroll = roto_scroll;
  picture_zoom = roto_zoom;
  roto_zoom = roto_zoom_step + roto_zoom;
  if (++roto_scroll > texture_size) roto_scroll = 1;
  if (roto_zoom > zoom_top) {
    roto_zoom_step = -zoom_step;
  } else if (roto_zoom < zoom_bottom) {
    roto_zoom_step = zoom_step;
  }
}

void Rotozoomer::paint_rotozoomer(uint32_t* canvas) const {
  rotozoom(canvas, texture.pixels.data(), picture_scroll, picture_scroll, picture_angle,
           picture_zoom);
}

}  // namespace volmira
