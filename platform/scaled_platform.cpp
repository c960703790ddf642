#include "platform/scaled_platform.h"

#include <algorithm>

namespace volmira {

ScaledPlatform::ScaledPlatform(Platform& inner, int32_t scale, bool follows_density)
    : inner_(inner),
      scale_(std::clamp(scale, int32_t{1}, max_scale)),
      follows_density_(follows_density) {}

bool ScaledPlatform::create_window(const char* title, Point origin, int32_t width, int32_t height) {
  width_ = width;
  height_ = height;
  const Point screen = inner_.screen_size();
  const Point shift = {centred(screen.x, width * scale_) - centred(screen.x, width),
                       centred(screen.y, height * scale_) - centred(screen.y, height)};
  enlarged_.assign(static_cast<size_t>(width) * scale_ * height * scale_, 0);
  return inner_.create_window(title, {origin.x + shift.x, origin.y + shift.y}, width * scale_,
                              height * scale_);
}

void ScaledPlatform::follow_density() {
  const int32_t density = std::min(inner_.density_scale(), max_scale);
  if (density < 1 || density == scale_) return;
  scale_ = density;
  inner_.resize_window(width_ * scale_, height_ * scale_);
}

bool ScaledPlatform::peek_message(Message& message) {
  if (follows_density_) follow_density();
  if (!inner_.peek_message(message)) return false;
  if (is_mouse_message(message.kind)) {
    last_mouse_ = unpack_position(message.second);
    last_mouse_client_ = {last_mouse_.x / scale_, last_mouse_.y / scale_};
    message.second = pack_position(last_mouse_client_.x, last_mouse_client_.y);
  }
  return true;
}

void ScaledPlatform::present(const uint32_t* pixels, int32_t width, int32_t height) {
  // At scale 1, while it follows the density, the pixels are the window's own.
  if (scale_ == 1) return inner_.present(pixels, width, height);
  const size_t wide = static_cast<size_t>(width) * scale_;
  enlarged_.resize(wide * height * scale_);
  for (int32_t y = 0; y < height; ++y) {
    uint32_t* row = enlarged_.data() + static_cast<size_t>(y) * scale_ * wide;
    for (int32_t x = 0; x < width; ++x) {
      std::fill_n(row + static_cast<size_t>(x) * scale_, scale_, pixels[y * width + x]);
    }
    for (int32_t copy = 1; copy < scale_; ++copy) std::copy_n(row, wide, row + copy * wide);
  }
  inner_.present(enlarged_.data(), width * scale_, height * scale_);
}

Point ScaledPlatform::client_to_screen(Point client) {
  const bool last = client.x == last_mouse_client_.x && client.y == last_mouse_client_.y;
  return inner_.client_to_screen(last ? last_mouse_ : Point{client.x * scale_, client.y * scale_});
}

Platform& scaled_by(Platform& inner, int32_t scale, bool follows_density) {
  if (scale == 1 && !follows_density) return inner;
  return *new ScaledPlatform(inner, scale, follows_density);
}

}  // namespace volmira
