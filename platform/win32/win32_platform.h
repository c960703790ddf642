#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace volmira {

// Where a process stands in the order of launches: its creation time, which grows
// from one launch to the next as the shell starts them; 0 when it cannot be read.
uint64_t launch_order_of(HANDLE process);
uint64_t launch_order_of_this_process();

// The mark of a WM_COPYDATA by which a second copy of the disk hands over to the
// window: its launch order in 8 bytes, least significant first, then the UTF-8
// paths of the files it was started with, each ended by a 0 byte, or none. The
// window comes to the front, with the foreground right the second copy passed on,
// and hands the files, if any, to the hand-over taker on a thread of their own,
// where they are listed while the show goes on.
constexpr ULONG_PTR handed_files_mark = 0x566F6C6D;  // "Volm"

// The desktop platform on Win32: a borderless popup of its own window class, GDI
// drawing through a 32-bit top-down DIB section selected into a memory DC, the
// millisecond clocks of the system and the multimedia timer, and message boxes.
//
// The window procedure answers each message at once, with the results the
// application gives them, and keeps it for `peek_message`, which hands the
// application every message the window received, in order, before it reads the
// next from the queue.
class Win32Platform : public Platform {
 public:
  explicit Win32Platform(SoundDevice& sound_device);
  Win32Platform(const Win32Platform&) = delete;
  Win32Platform& operator=(const Win32Platform&) = delete;

  bool register_window_class(const char* class_name) override;
  Point screen_size() override;
  bool create_window(const char* title, Point origin, int32_t width, int32_t height) override;
  bool peek_message(Message& message) override;
  // Waits for input or a sent or posted message; a requested paint waits for the
  // loop's next turn, so that the window is painted once per turn, not as fast as
  // the loop can invalidate it.
  void wait_for_message(uint32_t timeout_ms) override;
  void post_quit() override { PostQuitMessage(0); }
  void invalidate_window() override { InvalidateRect(window, nullptr, FALSE); }
  void present(const uint32_t* pixels, int32_t width, int32_t height) override;
  void show_window() override;
  // Minimises once for each request: see minimize_done.
  void minimize_window() override;
  Point window_origin() override;
  Point client_to_screen(Point client) override;
  Point cursor_position() override;
  void move_window(Point origin) override;
  // 0 until the system reports a change of density.
  int32_t density_scale() override { return density; }
  void resize_window(int32_t width, int32_t height) override;
  void capture_mouse() override { SetCapture(window); }
  void release_mouse() override { ReleaseCapture(); }
  uint32_t tick_count() override { return GetTickCount(); }
  uint32_t time_ms() override { return timeGetTime(); }
  int64_t counter_frequency() override;
  void sleep_ms(uint32_t ms) override { Sleep(ms); }
  // The box with the disk's window hidden: every box ends the disk.
  void message_box(const char* text, const char* caption) override;
  SoundDevice& sound() override { return sound_device; }
  std::vector<std::string> take_dropped_paths() override;
  void take_hand_overs(HandOverTaker& taker) override { hand_over_taker = &taker; }
  uint64_t launch_order() override { return launch_order_of_this_process(); }

 private:
  static LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM first, LPARAM second);
  LRESULT answer(HWND window, UINT message, WPARAM first, LPARAM second);
  void build_surface(int32_t surface_width, int32_t surface_height);
  void keep(const Message& message);
  void take_drop(HDROP drop);
  bool take_handed_files(const COPYDATASTRUCT& data);
  bool take_kept(Message& message);

  // Room for what one dispatch can bring: the messages sent while the window is
  // created, or by a message's default handling.
  static constexpr uint32_t kept_capacity = 64;

  SoundDevice& sound_device;
  HWND window = nullptr;
  HDC memory_dc = nullptr;
  void* dib_pixels = nullptr;
  int32_t width = 0;
  int32_t height = 0;
  // The application asks to minimise at every message until the window is
  // activated again, and the activation may come only after the restore that
  // undid the minimise: only the first call after a show minimises.
  bool minimize_done = false;
  int32_t density = 0;
  std::array<Message, kept_capacity> kept{};
  uint32_t kept_first = 0;
  uint32_t kept_count = 0;
  std::vector<std::string> dropped;  // the files of the last drop, as UTF-8
  HandOverTaker* hand_over_taker = nullptr;
};

}  // namespace volmira
