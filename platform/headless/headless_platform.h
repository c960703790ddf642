#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"

namespace volmira {

// A platform without a display, for tests and tools: a virtual clock that moves on
// by `tick_ms` at every sleep, scripted messages delivered once a given number of
// sleeps have passed, a framebuffer holding what the last paint showed and a
// message box that records instead of showing.
class HeadlessPlatform : public Platform {
 public:
  struct Box {
    std::string text;
    std::string caption;
  };

  explicit HeadlessPlatform(SoundDevice& sound_device);

  // --- set-up and script
  uint32_t tick_ms = 7;
  bool window_system_available = true;
  bool window_creation_succeeds = true;
  int64_t frequency = 1000000;
  Point screen = {1024, 768};
  int32_t density = 0;  // what density_scale reports

  void set_clock(uint32_t now_ms) { now = now_ms; }
  void advance(uint32_t ms) { now += ms; }
  // Delivers the message once the main loop has slept `after_sleeps` times, that is
  // before idle tick number `after_sleeps` (counted from 0). A mouse message also
  // puts the cursor at its client position.
  void queue(const Message& message, uint32_t after_sleeps = 0);
  void set_cursor(Point screen_position) { cursor = screen_position; }
  // Drops files on the window: a files_dropped message at the next turn, which
  // hands over these paths.
  void drop(std::vector<std::string> paths) {
    dropped = std::move(paths);
    queue({MessageKind::files_dropped});
  }

  // --- what happened
  std::string window_title;
  Point origin;
  int32_t window_width = 0;
  int32_t window_height = 0;
  bool window_created = false;
  bool minimized = false;
  bool captured = false;
  bool invalidated = false;
  bool quit_posted = false;
  uint32_t sleeps = 0;
  uint32_t paints = 0;
  uint32_t moves = 0;
  std::vector<uint32_t> framebuffer;  // as the last paint showed it
  std::vector<Box> boxes;
  std::vector<std::string> dropped;  // the last drop's paths, until they are taken

  // --- Platform
  bool register_window_class(const char* class_name) override;
  Point screen_size() override { return screen; }
  bool create_window(const char* title, Point window_origin, int32_t width,
                     int32_t height) override;
  bool peek_message(Message& message) override;
  void post_quit() override { quit_posted = true; }
  void invalidate_window() override { invalidated = true; }
  void present(const uint32_t* pixels, int32_t width, int32_t height) override;
  void show_window() override { minimized = false; }
  void minimize_window() override { minimized = true; }
  Point window_origin() override { return origin; }
  Point client_to_screen(Point client) override;
  Point cursor_position() override { return cursor; }
  void move_window(Point window_origin) override;
  int32_t density_scale() override { return density; }
  void resize_window(int32_t width, int32_t height) override;
  void capture_mouse() override { captured = true; }
  void release_mouse() override { captured = false; }
  uint32_t tick_count() override { return now; }
  uint32_t time_ms() override { return now; }
  int64_t counter_frequency() override { return frequency; }
  void sleep_ms(uint32_t ms) override;
  void message_box(const char* text, const char* caption) override;
  SoundDevice& sound() override { return sound_device; }
  std::vector<std::string> take_dropped_paths() override { return std::exchange(dropped, {}); }

 private:
  struct Scripted {
    Message message;
    uint32_t after_sleeps;
  };

  bool take_scripted(Message& message);

  SoundDevice& sound_device;
  std::deque<Scripted> script;
  uint32_t now = 0;
  Point cursor;
};

}  // namespace volmira
