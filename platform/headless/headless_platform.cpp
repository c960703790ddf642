#include "platform/headless/headless_platform.h"

namespace volmira {

HeadlessPlatform::HeadlessPlatform(SoundDevice& sound_device) : sound_device(sound_device) {}

void HeadlessPlatform::queue(const Message& message, uint32_t after_sleeps) {
  script.push_back({message, after_sleeps});
}

bool HeadlessPlatform::register_window_class(const char*) {
  return window_system_available;
}

bool HeadlessPlatform::create_window(const char* title, Point window_origin, int32_t width,
                                     int32_t height) {
  if (!window_creation_succeeds) return false;
  window_title = title;
  origin = window_origin;
  window_width = width;
  window_height = height;
  window_created = true;
  return true;
}

bool HeadlessPlatform::take_scripted(Message& message) {
  for (auto it = script.begin(); it != script.end(); ++it) {
    if (it->after_sleeps > sleeps) continue;
    message = it->message;
    script.erase(it);
    if (is_mouse_message(message.kind)) cursor = client_to_screen(unpack_position(message.second));
    return true;
  }
  return false;
}

bool HeadlessPlatform::peek_message(Message& message) {
  if (take_scripted(message)) return true;
  if (quit_posted) {
    quit_posted = false;
    message = {MessageKind::quit, 0, 0};
    return true;
  }
  if (invalidated) {
    invalidated = false;
    message = {MessageKind::paint, 0, 0};
    return true;
  }
  return false;
}

void HeadlessPlatform::present(const uint32_t* pixels, int32_t width, int32_t height) {
  framebuffer.assign(pixels, pixels + static_cast<size_t>(width) * height);
  ++paints;
}

Point HeadlessPlatform::client_to_screen(Point client) {
  return {origin.x + client.x, origin.y + client.y};
}

void HeadlessPlatform::move_window(Point window_origin) {
  origin = window_origin;
  ++moves;
}

void HeadlessPlatform::resize_window(int32_t width, int32_t height) {
  origin = {origin.x + ((window_width - width) >> 1), origin.y + ((window_height - height) >> 1)};
  window_width = width;
  window_height = height;
}

void HeadlessPlatform::sleep_ms(uint32_t) {
  now += tick_ms;
  ++sleeps;
}

void HeadlessPlatform::message_box(const char* text, const char* caption) {
  boxes.push_back({text, caption});
}

}  // namespace volmira
