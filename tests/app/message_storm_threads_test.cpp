// A million random messages into the message handler of the whole disk on the
// headless backend, with the real audio thread running in lock-step and show
// frames in between: presses anywhere, drags, moves, keys, activations, paints,
// closes, minimising and restoring. After every message and every turn of the loop
// the control flags must be in one of the states the controls allow.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "app/application.h"
#include "app/scripted_run.h"
#include "platform/headless/headless_lockstep_platform.h"
#include "platform/headless/headless_sound_device.h"
#include "show/visual_show.h"
#include "tests/support/sanitizer_build.h"

namespace volmira {
namespace {

constexpr int32_t feedback_paints = 30;

#if defined(_WIN32)
constexpr bool slow_turns = true;
#else
constexpr bool slow_turns = thread_sanitized || address_sanitized;
#endif

// The states of the control flags, written out: nothing pressed; a press not yet
// shown (one or more buttons, taken before a paint); a press shown, for 1 to 30
// further paints; a command's look shown as long, no button pressed.
// `press_pending` and `stereo_mode` may be either in each.
bool allowed_state(const ControlFlags& f) {
  const bool pressed =
      f.play_pressed || f.next_pressed || f.prev_pressed || f.stop_pressed || f.mode_pressed;
  const bool nothing_pressed = !pressed && !f.press_animating && f.press_countdown == 0;
  const bool press_not_yet_shown = pressed && !f.press_animating && f.press_countdown == 0;
  const bool look_shown =
      f.press_animating && f.press_countdown >= 1 && f.press_countdown <= feedback_paints;
  return nothing_pressed || press_not_yet_shown || look_shown;
}

std::string describe(const ControlFlags& f) {
  return "play " + std::to_string(f.play_pressed) + " next " + std::to_string(f.next_pressed) +
         " prev " + std::to_string(f.prev_pressed) + " stop " + std::to_string(f.stop_pressed) +
         " mode " + std::to_string(f.mode_pressed) + " animating " +
         std::to_string(f.press_animating) + " countdown " + std::to_string(f.press_countdown);
}

// A random message of any kind the window system delivers, presses and moves
// anywhere in and around the window, buttons and hot spots more often.
Message random_message(std::mt19937& random) {
  const auto below = [&random](uint32_t n) { return static_cast<uint32_t>(random() % n); };
  const auto position = [&] {
    if (below(2) == 0)
      return pack_position(266 + below(18), 35 + below(200));  // the buttons' column
    return pack_position(static_cast<int32_t>(below(320)) - 15,
                         static_cast<int32_t>(below(270)) - 15);
  };
  switch (below(10)) {
    case 0:
      return {MessageKind::left_button_down, 0, position()};
    case 1:
      return {MessageKind::left_button_up, 0, position()};
    case 2:
    case 3:
      return {MessageKind::mouse_move, 0, position()};
    case 4: {
      // Every key the platform names, and one it does not.
      const uint32_t pick = below(std::size(named_keys) + 1);
      return {MessageKind::key_down, pick < std::size(named_keys) ? named_keys[pick] : key_other,
              0};
    }
    case 5:
      return {MessageKind::activate_app, below(2), 0};
    case 6:
    case 7:
      return {MessageKind::paint, 0, 0};
    case 8:
      return {below(4) == 0 ? MessageKind::close : MessageKind::erase_background, 0, 0};
    default:
      return {MessageKind::other, static_cast<uint32_t>(random()), static_cast<uint32_t>(random())};
  }
}

TEST(MessageStorm, AMillionRandomMessagesLeaveTheControlsInAnAllowedState) {
  VirtualClock clock;
  HeadlessSoundDevice device(clock);
  device.keeps_recording = false;
  HeadlessLockstepPlatform platform(device, clock);
  Application app(platform);
  app.create_window("Volmira by KVR", 286, 236);
  FrameCountingHost host(app);
  VisualShow show(host, platform.sound());
  app.follow_player(show.player->stopped);
  app.add_part(show);

  std::mt19937 random(0x5707);
  constexpr uint32_t messages = 1000000;
  // A turn of the loop, with its show frame when one is due, every 16 messages; the
  // sanitizer builds and the Windows build under Wine, where every show frame or
  // hand-over to the audio thread is slow, take one every 256.
  constexpr uint32_t messages_per_turn = slow_turns ? 256 : 16;
  uint32_t quits = 0;
  for (uint32_t m = 0; m < messages; ++m) {
    const Message message = random_message(random);
    app.handle_message(message);
    // A close, Escape or the close hot spot asks to quit; the storm counts it and
    // goes on.
    if (app.quit_requested) {
      ++quits;
      app.quit_requested = 0;
      platform.quit_posted = false;
    }
    ASSERT_TRUE(allowed_state(app.control_flags))
        << "after message " << m << " (kind " << int(message.kind)
        << "): " << describe(app.control_flags);
    if (m % messages_per_turn == messages_per_turn - 1) {
      ASSERT_TRUE(app.run_turn());
      ASSERT_TRUE(allowed_state(app.control_flags))
          << "after the turn at message " << m << ": " << describe(app.control_flags);
      ASSERT_GE(show.transport->playlist_index, 0);
      ASSERT_LT(show.transport->playlist_index, 26);
    }
  }
  device.stop_threads();
  EXPECT_GT(quits, 1000u);
  // Each turn moves the clock on by 7 ms: a buffer plays every 20 ms.
  constexpr uint32_t turns = messages / messages_per_turn;
  EXPECT_GT(host.frames(), turns / 2);
  EXPECT_GT(device.buffers_written(), turns / 4);
}

}  // namespace
}  // namespace volmira
