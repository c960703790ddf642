#pragma once

#include <cstdint>

#include "show/transport_command.h"

namespace volmira {

// The Application's control flags: set by the mouse handling and the button
// feedback, read (and `press_pending` cleared) by the transport; beside them the
// commands of the media keys and controls, which the transport takes in order, and
// a seek asked for (keys, the media controls) and not yet made, which no pressed
// look holds back.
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
  // To `seek_ms` from the tune's start, or by `seek_ms` from where it plays when
  // `seek_relative`; offsets asked for before the transport acts add up.
  bool seek_pending = false;
  bool seek_relative = false;
  int64_t seek_ms = 0;
  CommandQueue commands;
};

}  // namespace volmira
