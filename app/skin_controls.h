#pragma once

#include <cstdint>

#include "assets/button_strip.h"
#include "platform/platform.h"
#include "show/control_flags.h"
#include "show/transport_command.h"

namespace volmira {

// The skin's layout in window pixels; ranges are inclusive.

struct PixelRange {
  int32_t first;
  int32_t last;

  constexpr bool contains(int32_t value) const { return first <= value && value <= last; }
};

// The two hot spots share their columns.
constexpr PixelRange hot_spot_columns{268, 281};
constexpr PixelRange close_hot_spot_rows{37, 52};
constexpr PixelRange minimize_hot_spot_rows{55, 70};

// A button reacts one column right of its image and, except the switch, a row or
// two inside it; the first matching row range wins.
struct ButtonHit {
  PixelRange rows;
  bool ControlFlags::*flag;
};
constexpr PixelRange button_hit_columns{267, 281};
constexpr ButtonHit button_hits[] = {
    {{165, 177}, &ControlFlags::prev_pressed}, {{183, 195}, &ControlFlags::play_pressed},
    {{201, 213}, &ControlFlags::stop_pressed}, {{218, 231}, &ControlFlags::next_pressed},
    {{145, 160}, &ControlFlags::mode_pressed},
};

// Keys that press a button as a click on it does. Space presses play while the
// tune is stopped and stop while it plays.
struct KeyButton {
  uint32_t key;
  bool ControlFlags::*flag;
};
constexpr KeyButton key_buttons[] = {
    {key_z, &ControlFlags::prev_pressed},    {key_x, &ControlFlags::play_pressed},
    {key_v, &ControlFlags::stop_pressed},    {key_b, &ControlFlags::next_pressed},
    {key_left, &ControlFlags::prev_pressed}, {key_right, &ControlFlags::next_pressed},
    {key_m, &ControlFlags::mode_pressed},
};
constexpr uint32_t play_or_stop_key = key_space;

// The media keys, which the desktop's and the page's media controls press too: each
// press is a command the transport acts on, in order, even while a button shows its
// pressed look; the button it names shows that look, unless another already does
// (play-or-stop names play while the tune is stopped, stop while it plays).
struct KeyCommand {
  uint32_t key;
  TransportCommand command;
  bool ControlFlags::*button;  // null: play or stop
};
constexpr KeyCommand key_commands[] = {
    {key_media_previous, TransportCommand::previous, &ControlFlags::prev_pressed},
    {key_media_next, TransportCommand::next, &ControlFlags::next_pressed},
    {key_media_stop, TransportCommand::stop, &ControlFlags::stop_pressed},
    {key_media_play, TransportCommand::play_or_stop, nullptr},
    {key_play, TransportCommand::play, &ControlFlags::play_pressed},
};

// Keys that seek back or on in the tune, by milliseconds.
struct KeySeek {
  uint32_t key;
  int32_t ms;
};
constexpr int32_t key_seek_ms = 10000;
constexpr KeySeek seek_keys[] = {{key_j, -key_seek_ms}, {key_l, key_seek_ms}};

// Where each button's 16 × 16 image sits, by its strip image number.
struct ButtonPlace {
  bool ControlFlags::*flag;
  int image;
  int32_t y;
};
constexpr int32_t button_image_x = 266;
constexpr ButtonPlace transport_buttons[] = {
    {&ControlFlags::prev_pressed, previous_image, 163},
    {&ControlFlags::play_pressed, play_image, 181},
    {&ControlFlags::stop_pressed, stop_image, 199},
    {&ControlFlags::next_pressed, next_image, 217},
};
constexpr ButtonPlace mode_switch{&ControlFlags::mode_pressed, mode_image, 145};

// Paints for which a clicked button shows its pressed look.
constexpr int32_t press_feedback_paints = 30;

// The white line drawn over the skin once at start-up.
constexpr int32_t white_line_row = 234;
constexpr PixelRange white_line_columns{2, 283};
constexpr uint32_t white = 0x00FFFFFF;

}  // namespace volmira
