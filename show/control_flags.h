#pragma once

#include <cstdint>

namespace volmira {

// The Application's control flags: set by the mouse handling and the button
// feedback, read (and `press_pending` cleared) by the transport.
struct ControlFlags {
  bool play_pressed = false;
  bool next_pressed = false;
  bool prev_pressed = false;
  bool stop_pressed = false;
  bool mode_pressed = false;
  bool stereo_mode = true;
  bool press_animating = false;
  bool press_pending = false;
  int32_t press_countdown = 0;
};

}  // namespace volmira
