#pragma once

#include <cstdint>
#include <vector>

#include "app/application.h"
#include "app/skin_controls.h"
#include "assets/button_strip.h"
#include "platform/headless/headless_platform.h"
#include "tests/support/fake_sound_device.h"

namespace volmira {

// An Application on the headless platform with a window and a synthetic skin:
// every skin pixel is distinct, and every strip triplet names its strip, image and
// position.
class AppFixture {
 public:
  static constexpr int32_t window_width = 286;
  static constexpr int32_t window_height = 236;
  static constexpr uint8_t normal_tag = 0x10;
  static constexpr uint8_t pressed_tag = 0x80;

  AppFixture() : platform(sound), app(platform) {
    app.create_window("Volmira by KVR", window_width, window_height);
    normal_bytes = strip_bytes(normal_tag);
    pressed_bytes = strip_bytes(pressed_tag);
    app.build_skin(synthetic_skin(), {normal_bytes.data(), normal_bytes.size()},
                   {pressed_bytes.data(), pressed_bytes.size()});
  }

  static uint32_t skin_pixel(int32_t x, int32_t y) {
    return 0x00400000u + static_cast<uint32_t>(y * window_width + x);
  }

  static PixelImage synthetic_skin() {
    PixelImage skin;
    skin.width = window_width;
    skin.height = window_height;
    skin.stride = 4 * window_width;
    for (int32_t y = 0; y < window_height; ++y) {
      for (int32_t x = 0; x < window_width; ++x) skin.pixels.push_back(skin_pixel(x, y));
    }
    return skin;
  }

  // The packed pixel (dx, dy) of a strip image.
  static uint32_t strip_pixel(uint8_t tag, int image, int32_t dx, int32_t dy) {
    return (uint32_t{static_cast<uint8_t>(tag + image)} << 16) | (uint32_t(dy) << 8) | uint32_t(dx);
  }

  static std::vector<uint8_t> strip_bytes(uint8_t tag) {
    std::vector<uint8_t> bytes;
    for (int32_t dy = 0; dy < button_size; ++dy) {
      for (int32_t x = 0; x < strip_width; ++x) {
        bytes.push_back(static_cast<uint8_t>(tag + x / button_size));
        bytes.push_back(static_cast<uint8_t>(dy));
        bytes.push_back(static_cast<uint8_t>(x % button_size));
      }
    }
    return bytes;
  }

  uint32_t skin_at(int32_t x, int32_t y) const {
    return app.skin_framebuffer.pixels[static_cast<size_t>(y * window_width + x)];
  }

  // True when the 16 × 16 image at (x, y) of these pixels is strip image `image`.
  static bool shows(const std::vector<uint32_t>& pixels, uint8_t tag, int image, int32_t x,
                    int32_t y) {
    for (int32_t dy = 0; dy < button_size; ++dy) {
      for (int32_t dx = 0; dx < button_size; ++dx) {
        if (pixels[static_cast<size_t>((y + dy) * window_width + x + dx)] !=
            strip_pixel(tag, image, dx, dy)) {
          return false;
        }
      }
    }
    return true;
  }

  bool skin_shows(uint8_t tag, int image, int32_t x, int32_t y) const {
    return shows(app.skin_framebuffer.pixels, tag, image, x, y);
  }

  bool screen_shows(uint8_t tag, int image, int32_t x, int32_t y) const {
    return shows(platform.framebuffer, tag, image, x, y);
  }

  MessageResult send(MessageKind kind, uint32_t first = 0, uint32_t second = 0) {
    return app.handle_message({kind, first, second});
  }
  void paint() { send(MessageKind::paint); }
  void press(int32_t x, int32_t y) { send(MessageKind::left_button_down, 0, pack_position(x, y)); }

  FakeSoundDevice sound;
  HeadlessPlatform platform;
  Application app;
  std::vector<uint8_t> normal_bytes;
  std::vector<uint8_t> pressed_bytes;
};

}  // namespace volmira
