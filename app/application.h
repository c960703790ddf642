#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "assets/asset_lookup.h"
#include "assets/pixel_image.h"
#include "platform/platform.h"
#include "show/control_flags.h"
#include "show/show_host.h"
#include "show/show_part.h"

namespace volmira {

struct KeyCommand;

// What the message handler returns: handled here, or left to the system's default.
enum class MessageResult : uint8_t { handled, default_handling };

// The one application object: the window, the skin framebuffer and its controls,
// the timed parts and the pacing clock. Created once by the entry point, never
// destroyed. The window, loop and pacing live in application.cpp, the skin,
// painting and controls in skin_controls.cpp.
class Application : public ShowHost {
 public:
  static constexpr int32_t max_parts = 128;
  // A show frame may follow the last one after this many milliseconds.
  static constexpr uint32_t frame_interval_ms = 6;
  // Longest fatal text shown; the rest is cut.
  static constexpr int fatal_text_length = 255;

  explicit Application(Platform& platform);
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // --- window, loop and pacing (application.cpp)
  void create_window(const char* title, int32_t width, int32_t height);
  bool add_part(ShowPart& part);
  void run_message_loop();
  // One turn of the loop: every queued message, then the idle tick and the pause.
  // False once the quit message has been handled. A host that cannot block (the
  // browser) runs one turn per callback of its own.
  bool run_turn();
  void idle_tick();
  void run_parts();
  // Every part draws what its last show frame left undrawn: before each paint,
  // and before a snapshot of the skin.
  void draw_parts();
  bool frame_due() override;
  // How long the loop may pause after an idle tick: until the pacing grants the
  // next show frame, 0 when it is due already.
  uint32_t ms_until_frame_due();
  [[noreturn]] void fatal_error(const char* format, ...) __attribute__((format(printf, 2, 3)));

  // --- skin, painting and controls (skin_controls.cpp)
  void reset_controls();
  // Builds the skin framebuffer and the button strips from the embedded assets.
  void build_skin();
  // The same from given images: the packed skin and the two strips' triplets.
  void build_skin(PixelImage packed_skin, AssetView normal_bytes, AssetView pressed_bytes);
  MessageResult handle_message(const Message& message);
  void on_mouse_down(int32_t x, int32_t y);
  // Escape quits; the keys of `key_buttons` and `play_or_stop_key` press a button,
  // those of `key_commands` give the transport a command, those of `seek_keys` seek.
  void on_key_down(uint32_t key);
  // Sets a button's pressed flag as a click on it does, unless a press still shows.
  void press_button(bool ControlFlags::*flag);
  // Queues a media key's command for the transport and shows its button pressed,
  // unless a press shows already.
  void give_command(const KeyCommand& binding);
  // Asks the transport for a seek: `how` is seek_to or seek_by (platform.h).
  void request_seek(uint32_t how, int64_t ms);
  // The player's stopped flag, which decides what Space presses; without it, play.
  void follow_player(const std::atomic<bool>& stopped) { music_stopped = &stopped; }
  void on_mouse_up();
  void on_mouse_move();
  void button_feedback_step();
  void blit_button(const PixelImage& strip, int image, int32_t x, int32_t y);

  // --- ShowHost
  // Each paint asks the parts for their pictures first.
  bool asks_for_pictures() override { return true; }
  ControlFlags& controls() override { return control_flags; }
  PixelImage& skin() override { return skin_framebuffer; }

  Platform& platform;
  int32_t width = 0;
  int32_t height = 0;
  Point drag_offset;
  bool dragging = false;
  uint32_t pacing_origin = 0;
  ControlFlags control_flags;
  PixelImage skin_framebuffer;
  PixelImage pressed_strip;
  PixelImage normal_strip;
  std::array<ShowPart*, max_parts> parts{};
  int32_t part_count = 0;
  int64_t perf_frequency = 0;
  // Close and minimise requests, acted on at the start of every message.
  int32_t quit_requested = 0;
  int32_t minimize_requested = 0;
  const std::atomic<bool>* music_stopped = nullptr;
  // Given the paths of the files dropped on the window; none without a handler.
  std::function<void(const std::vector<std::string>&)> files_dropped;

 private:
  void paint();
  // The button of a play-or-stop key or command: play while the tune is stopped.
  bool ControlFlags::*play_or_stop_button() const;
};

}  // namespace volmira
