#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/web/page_files.h"

namespace volmira {

// The window as a 286 × 236 canvas in a browser page. The page's input reaches the
// message queue between two turns of the loop; the browser runs the turns, since
// its main thread may never block. In front they run in a batch at every display
// frame: each turn the loop would have taken since the last batch, at the time it
// asked to wake, and then one that paints. Hidden, a turn runs per timer callback.
// Clocks come from performance.now(), or from a virtual clock that moves on by
// `tick_ms` at every pause, as on the headless platform.
class WebPlatform : public Platform {
 public:
  // One turn of the application's loop; false once it has ended.
  using Turn = bool (*)(void* argument);

  explicit WebPlatform(SoundDevice& sound_device);

  void use_virtual_clock(uint32_t tick_ms);
  // Queues a message for the next turn.
  void queue(const Message& message) { queued_.push_back(message); }
  // The files and folders the page was given, dropped or picked, by the names
  // files() knows them by.
  void drop(std::vector<std::string> paths);
  // The files of every drop, read as the browser reads them.
  PageFiles& files() { return files_; }
  // The same for a script, through the page: a press or release of the left button
  // becomes a mouse event dispatched on the canvas over that pixel.
  void deliver_through_page(const Message& message);
  // Hands the browser the loop and returns: from now on it runs `turn` once per
  // callback, starting the sound device's task first.
  void run_turns(Turn turn, void* argument);
  // Shows the window's pixels and gives the page what the canvas then holds as
  // the snapshot of show frame `frame`.
  void hand_snapshot(uint32_t frame, const uint32_t* pixels);
  // Whether the page is hidden (another tab in front, a minimised window): then
  // nothing drawn would be seen.
  bool page_hidden() const;
  // Tells the page the tune now loaded, by its two information lines, whether it
  // plays, its length and where it plays, in seconds: the tab's title and the media
  // controls show them.
  void announce_tune(const char* title, const char* credit, bool playing, double length_s,
                     double position_s);

  // --- the page's side
  // One turn now, with its paint: a hidden page's or the virtual clock's.
  bool turn();
  // The display's next frame has come: the turns due by now, then the paint.
  bool animation_frame();
  // Milliseconds the last pause asked for; on a virtual clock, how far it moved.
  uint32_t pause_ms() const { return pause_ms_; }
  bool on_virtual_clock() const { return tick_ms_ != 0; }

  // --- Platform
  bool register_window_class(const char*) override { return true; }
  Point screen_size() override;
  bool create_window(const char* title, Point origin, int32_t width, int32_t height) override;
  bool peek_message(Message& message) override;
  // Real time: the next turn is due `timeout_ms` after this one's clock; the page
  // runs it at the next display frame, or later while hidden. Virtual clock: the
  // default, one tick per pause.
  void wait_for_message(uint32_t timeout_ms) override;
  void post_quit() override { quit_posted_ = true; }
  void invalidate_window() override { invalidated_ = true; }
  void present(const uint32_t* pixels, int32_t width, int32_t height) override;
  // The page can neither hide nor minimise its canvas.
  void show_window() override {}
  void minimize_window() override {}
  Point window_origin() override { return origin_; }
  Point client_to_screen(Point client) override;
  Point cursor_position() override;
  // The canvas stays where the page put it.
  void move_window(Point) override {}
  // The page follows a button released outside the canvas anyway.
  void capture_mouse() override {}
  void release_mouse() override {}
  uint32_t tick_count() override { return time_ms(); }
  uint32_t time_ms() override;
  int64_t counter_frequency() override { return microseconds; }
  void sleep_ms(uint32_t ms) override;
  void message_box(const char* text, const char* caption) override;
  SoundDevice& sound() override { return sound_device_; }
  std::vector<std::string> take_dropped_paths() override;

 private:
  static constexpr int64_t microseconds = 1000000;  // performance.now() resolves them
  // A batch catches up at most this far: after a longer stall the loop wakes once,
  // late, as a blocked one would.
  static constexpr uint32_t catch_up_limit_ms = 100;

  uint32_t real_now_ms() const;
  // The pixels as the canvas takes them, for the page to read in place.
  const uint32_t* canvas_bytes(const uint32_t* pixels);
  bool run_turn_at(uint32_t now_ms);

  SoundDevice& sound_device_;
  std::deque<Message> queued_;
  bool quit_posted_ = false;
  bool invalidated_ = false;
  Point origin_;
  Point cursor_;
  uint32_t tick_ms_ = 0;
  uint32_t virtual_now_ = 0;
  uint32_t pause_ms_ = 0;
  uint32_t turn_now_ = 0;  // the clock of the turn running
  uint32_t wake_at_ = 0;   // when the last turn asked to run the next
  bool paints_held_ = false;
  Turn turn_ = nullptr;
  void* turn_argument_ = nullptr;
  std::vector<std::string> dropped_;
  PageFiles files_;
  std::vector<uint32_t> canvas_bytes_;  // red, green, blue, alpha bytes per pixel
};

}  // namespace volmira
