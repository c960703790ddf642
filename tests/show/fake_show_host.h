#pragma once

#include <cstdint>

#include "show/show_host.h"

namespace volmira {

// The Application as the show sees it: pacing the test decides, control flags
// and a 286 × 236 skin framebuffer filled with `marker`, so that untouched pixels show.
struct FakeShowHost : ShowHost {
  static constexpr int skin_width = 286;
  static constexpr int skin_height = 236;
  static constexpr uint32_t marker = 0x00ABCDEF;

  bool due = true;
  int due_calls = 0;
  ControlFlags flags;
  PixelImage framebuffer;

  FakeShowHost() {
    framebuffer.width = skin_width;
    framebuffer.height = skin_height;
    framebuffer.stride = 4 * skin_width;
    framebuffer.pixels.assign(skin_width * skin_height, marker);
  }
  bool frame_due() override {
    ++due_calls;
    return due;
  }
  ControlFlags& controls() override { return flags; }
  PixelImage& skin() override { return framebuffer; }
};

}  // namespace volmira
