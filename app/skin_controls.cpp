#include <cstddef>
#include <utility>

#include "app/application.h"
#include "app/skin_controls.h"
#include "assets/button_strip.h"
#include "assets/catalogue.h"
#include "assets/image_loader.h"

namespace volmira {

namespace {

PixelImage strip_image(AssetView bytes) {
  PixelImage strip;
  strip.bytes.assign(bytes.data, bytes.data + bytes.size);
  strip.stride = strip_row_bytes;
  strip.width = strip_width;
  strip.height = strip_height;
  return strip;
}

void begin_feedback(ControlFlags& flags) {
  flags.press_countdown = press_feedback_paints;
  flags.press_pending = true;
  flags.press_animating = true;
}

}  // namespace

void Application::reset_controls() {
  control_flags = ControlFlags{};
}

void Application::build_skin() {
  PixelImage packed_skin = load_indexed_image(skin_asset);
  pack_pixels(packed_skin);
  build_skin(std::move(packed_skin), find_asset(normal_strip_asset),
             find_asset(pressed_strip_asset));
}

void Application::build_skin(PixelImage packed_skin, AssetView normal_bytes,
                             AssetView pressed_bytes) {
  pressed_strip = strip_image(pressed_bytes);
  normal_strip = strip_image(normal_bytes);
  skin_framebuffer = std::move(packed_skin);
  uint32_t* row = skin_framebuffer.pixels.data() + white_line_row * skin_framebuffer.width;
  for (int32_t x = white_line_columns.first; x <= white_line_columns.last; ++x) row[x] = white;
}

MessageResult Application::handle_message(const Message& message) {
  if (quit_requested) platform.post_quit();
  if (minimize_requested) platform.minimize_window();
  switch (message.kind) {
    case MessageKind::paint:
      paint();
      return MessageResult::handled;
    case MessageKind::close:
      quit_requested = 1;
      platform.post_quit();
      return MessageResult::handled;
    case MessageKind::activate_app:
      if (message.first != 0) {
        platform.show_window();
        minimize_requested = 0;
        dragging = false;
      }
      return MessageResult::handled;
    case MessageKind::erase_background:
      return MessageResult::handled;
    case MessageKind::key_down:
      on_key_down(message.first);
      return MessageResult::default_handling;
    case MessageKind::mouse_move:
      on_mouse_move();
      return MessageResult::default_handling;
    case MessageKind::left_button_down: {
      const Point at = unpack_position(message.second);
      on_mouse_down(at.x, at.y);
      return MessageResult::handled;
    }
    case MessageKind::left_button_up:
      on_mouse_up();
      return MessageResult::handled;
    case MessageKind::files_dropped:
      if (files_dropped) files_dropped(platform.take_dropped_paths());
      return MessageResult::handled;
    case MessageKind::seek:
      request_seek(message.first, static_cast<int32_t>(message.second));
      return MessageResult::handled;
    default:
      return MessageResult::default_handling;
  }
}

void Application::paint() {
  draw_parts();
  platform.present(skin_framebuffer.pixels.data(), skin_framebuffer.width, skin_framebuffer.height);
  button_feedback_step();
}

void Application::on_mouse_down(int32_t x, int32_t y) {
  if (hot_spot_columns.contains(x)) {
    if (close_hot_spot_rows.contains(y)) quit_requested = 1;
    if (minimize_hot_spot_rows.contains(y)) minimize_requested = 1;
  }
  if (control_flags.press_animating) return;
  if (button_hit_columns.contains(x)) {
    for (const ButtonHit& hit : button_hits) {
      if (hit.rows.contains(y)) {
        press_button(hit.flag);
        return;
      }
    }
  }
  if (dragging) return;
  const Point cursor = platform.client_to_screen({x, y});
  const Point origin = platform.window_origin();
  drag_offset = {cursor.x - origin.x, cursor.y - origin.y};
  platform.capture_mouse();
  dragging = true;
}

void Application::on_key_down(uint32_t key) {
  if (key == key_escape) {
    quit_requested = 1;
    platform.post_quit();
    return;
  }
  for (const KeyButton& binding : key_buttons) {
    if (binding.key == key) press_button(binding.flag);
  }
  if (key == play_or_stop_key) press_button(play_or_stop_button());
  for (const KeyCommand& binding : key_commands) {
    if (binding.key == key) give_command(binding);
  }
  for (const KeySeek& binding : seek_keys) {
    if (binding.key == key) request_seek(seek_by, binding.ms);
  }
}

bool ControlFlags::*Application::play_or_stop_button() const {
  const bool stopped = music_stopped == nullptr || music_stopped->load();
  return stopped ? &ControlFlags::play_pressed : &ControlFlags::stop_pressed;
}

// The look alone: no pressed flag, so no click is pending, and the feedback ends
// it as it ends a click's.
void Application::give_command(const KeyCommand& binding) {
  control_flags.commands.push(binding.command);
  // A click not yet shown keeps its look, which marks it pending.
  const ControlFlags& flags = control_flags;
  if (flags.press_animating || flags.play_pressed || flags.next_pressed || flags.prev_pressed ||
      flags.stop_pressed || flags.mode_pressed) {
    return;
  }
  const auto button = binding.button != nullptr ? binding.button : play_or_stop_button();
  for (const ButtonPlace& place : transport_buttons) {
    if (place.flag != button) continue;
    blit_button(pressed_strip, place.image, button_image_x, place.y);
    control_flags.press_countdown = press_feedback_paints;
    control_flags.press_animating = true;
  }
}

void Application::request_seek(uint32_t how, int64_t ms) {
  ControlFlags& flags = control_flags;
  if (flags.seek_pending && how == seek_by) {
    flags.seek_ms += ms;
  } else {
    flags.seek_relative = how == seek_by;
    flags.seek_ms = ms;
  }
  flags.seek_pending = true;
}

void Application::press_button(bool ControlFlags::*flag) {
  if (!control_flags.press_animating) control_flags.*flag = true;
}

void Application::on_mouse_up() {
  if (!dragging) return;
  platform.release_mouse();
  dragging = false;
}

void Application::on_mouse_move() {
  if (!dragging) return;
  const Point cursor = platform.cursor_position();
  platform.move_window({cursor.x - drag_offset.x, cursor.y - drag_offset.y});
}

void Application::button_feedback_step() {
  ControlFlags& flags = control_flags;
  if (flags.press_animating) {
    if (flags.press_countdown > 0) --flags.press_countdown;
    if (flags.press_countdown > 0) return;
    for (const ButtonPlace& button : transport_buttons) {
      blit_button(normal_strip, button.image, button_image_x, button.y);
    }
    flags.press_countdown = 0;
    flags.mode_pressed = flags.next_pressed = flags.stop_pressed = flags.play_pressed =
        flags.prev_pressed = flags.press_animating = false;
    return;
  }
  for (const ButtonPlace& button : transport_buttons) {
    if (!(flags.*button.flag)) continue;
    blit_button(pressed_strip, button.image, button_image_x, button.y);
    begin_feedback(flags);
  }
  if (flags.*mode_switch.flag) {
    flags.stereo_mode = !flags.stereo_mode;
    blit_button(flags.stereo_mode ? normal_strip : pressed_strip, mode_switch.image, button_image_x,
                mode_switch.y);
    begin_feedback(flags);
  }
}

void Application::blit_button(const PixelImage& strip, int image, int32_t x, int32_t y) {
  for (int32_t dy = 0; dy < button_size; ++dy) {
    for (int32_t dx = 0; dx < button_size; ++dx) {
      const uint8_t* rgb =
          &strip
               .bytes[static_cast<size_t>(strip_row_bytes * dy + 3 * button_size * image + 3 * dx)];
      skin_framebuffer.pixels[static_cast<size_t>((y + dy) * skin_framebuffer.width + x + dx)] =
          (uint32_t{rgb[0]} << 16) | (uint32_t{rgb[1]} << 8) | rgb[2];
    }
  }
}

}  // namespace volmira
