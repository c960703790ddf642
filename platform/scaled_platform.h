#pragma once

#include <cstdint>
#include <vector>

#include "platform/platform.h"

namespace volmira {

// Another platform's window enlarged: every pixel the application shows becomes a
// scale × scale block, nearest neighbour, and mouse positions come back in the
// application's own pixels, so hit areas and drags work as at scale 1. Screen
// positions (window origin, cursor, moves) pass through unchanged. A scale that
// follows the density takes the inner platform's density scale whenever that
// changes (the window went to a monitor of another density), resizing the window.
class ScaledPlatform : public Platform {
 public:
  static constexpr int32_t max_scale = 8;

  ScaledPlatform(Platform& inner, int32_t scale, bool follows_density = false);
  ScaledPlatform(const ScaledPlatform&) = delete;
  ScaledPlatform& operator=(const ScaledPlatform&) = delete;

  // Creates the enlarged window, moved so that its centre lies where the centre of
  // the window asked for would.
  bool create_window(const char* title, Point origin, int32_t width, int32_t height) override;
  // Mouse positions divided by the scale; a density change first.
  bool peek_message(Message& message) override;
  void present(const uint32_t* pixels, int32_t width, int32_t height) override;
  // The position the last mouse message came from maps back to the exact window
  // pixel, so a drag keeps the cursor where it took hold of the window.
  Point client_to_screen(Point client) override;

  bool register_window_class(const char* class_name) override {
    return inner_.register_window_class(class_name);
  }
  Point screen_size() override { return inner_.screen_size(); }
  void wait_for_message(uint32_t timeout_ms) override { inner_.wait_for_message(timeout_ms); }
  void post_quit() override { inner_.post_quit(); }
  void invalidate_window() override { inner_.invalidate_window(); }
  void show_window() override { inner_.show_window(); }
  void minimize_window() override { inner_.minimize_window(); }
  Point window_origin() override { return inner_.window_origin(); }
  Point cursor_position() override { return inner_.cursor_position(); }
  void move_window(Point origin) override { inner_.move_window(origin); }
  void capture_mouse() override { inner_.capture_mouse(); }
  void release_mouse() override { inner_.release_mouse(); }
  uint32_t tick_count() override { return inner_.tick_count(); }
  uint32_t time_ms() override { return inner_.time_ms(); }
  int64_t counter_frequency() override { return inner_.counter_frequency(); }
  void sleep_ms(uint32_t ms) override { inner_.sleep_ms(ms); }
  void note_show_frame() override { inner_.note_show_frame(); }
  std::vector<std::string> take_dropped_paths() override { return inner_.take_dropped_paths(); }
  void take_hand_overs(HandOverTaker& taker) override { inner_.take_hand_overs(taker); }
  uint64_t launch_order() override { return inner_.launch_order(); }
  void follow_now_playing(const NowPlayingSource& source) override {
    inner_.follow_now_playing(source);
  }
  void message_box(const char* text, const char* caption) override {
    inner_.message_box(text, caption);
  }
  SoundDevice& sound() override { return inner_.sound(); }

 private:
  void follow_density();

  Platform& inner_;
  int32_t scale_;
  bool follows_density_;
  int32_t width_ = 0;  // the application's window size
  int32_t height_ = 0;
  std::vector<uint32_t> enlarged_;
  Point last_mouse_;         // in window pixels
  Point last_mouse_client_;  // the same in the application's pixels
};

// The platform itself at scale 1 (unless the scale is to follow the density), else
// a ScaledPlatform over it, created once and never destroyed, like the platform.
Platform& scaled_by(Platform& inner, int32_t scale, bool follows_density = false);

}  // namespace volmira
