#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/now_playing.h"
#include "sound/sound_device.h"

namespace volmira {

// A position in pixels, in window client or in screen coordinates.
struct Point {
  int32_t x = 0;
  int32_t y = 0;
};

// The messages the window system hands to the Application, and the quit message
// that ends its loop.
enum class MessageKind : uint8_t {
  paint,
  close,
  activate_app,
  key_down,
  mouse_move,
  left_button_down,
  left_button_up,
  erase_background,
  quit,
  files_dropped,
  seek,
  other,
};

// One message: `first` is non-zero on activation (and zero on deactivation), the
// key code, or how a seek counts (seek_to or seek_by); `second` is the client
// position of a mouse message, x in the low 16 bits and y in the high 16 bits, or
// a seek's milliseconds as a signed 32-bit number. A key held down is one key_down:
// repeats are not delivered.
struct Message {
  MessageKind kind = MessageKind::other;
  uint32_t first = 0;
  uint32_t second = 0;
};

// How a seek message counts its milliseconds: from the tune's start, or from where
// it plays.
constexpr uint32_t seek_to = 0;
constexpr uint32_t seek_by = 1;

// Key codes of key_down messages, those of the Windows virtual keys; a backend
// translates its own and delivers every other key as key_other.
constexpr uint32_t key_other = 0;
constexpr uint32_t key_escape = 0x1B;
constexpr uint32_t key_space = 0x20;
constexpr uint32_t key_left = 0x25;
constexpr uint32_t key_right = 0x27;
constexpr uint32_t key_b = 'B';
constexpr uint32_t key_j = 'J';
constexpr uint32_t key_l = 'L';
constexpr uint32_t key_m = 'M';
constexpr uint32_t key_v = 'V';
constexpr uint32_t key_x = 'X';
constexpr uint32_t key_z = 'Z';
constexpr uint32_t key_media_next = 0xB0;
constexpr uint32_t key_media_previous = 0xB1;
constexpr uint32_t key_media_stop = 0xB2;
constexpr uint32_t key_media_play = 0xB3;  // play or pause
constexpr uint32_t key_play = 0xFA;        // play alone
// Every key the platform names.
inline constexpr uint32_t named_keys[] = {key_escape,
                                          key_space,
                                          key_left,
                                          key_right,
                                          key_b,
                                          key_j,
                                          key_l,
                                          key_m,
                                          key_v,
                                          key_x,
                                          key_z,
                                          key_media_next,
                                          key_media_previous,
                                          key_media_stop,
                                          key_media_play,
                                          key_play};

// A virtual key as the platform delivers it, for backends whose own codes are the
// virtual keys: a named key passes as it is, every other one becomes key_other.
constexpr uint32_t virtual_key_code(uint32_t key) {
  for (const uint32_t named : named_keys) {
    if (named == key) return named;
  }
  return key_other;
}

constexpr uint32_t pack_position(int32_t x, int32_t y) {
  return (static_cast<uint32_t>(x) & 0xFFFFu) | (static_cast<uint32_t>(y) << 16);
}

// The client position a mouse message carries: each half read as unsigned.
constexpr Point unpack_position(uint32_t packed) {
  return {static_cast<int32_t>(packed & 0xFFFFu), static_cast<int32_t>(packed >> 16)};
}

// The messages whose second parameter is a packed client position.
constexpr bool is_mouse_message(MessageKind kind) {
  return kind == MessageKind::mouse_move || kind == MessageKind::left_button_down ||
         kind == MessageKind::left_button_up;
}

// Where a window of `window_extent` starts on a screen of `screen_extent` to be
// centred: halving rounded toward minus infinity, so that a screen smaller than
// the window still centres it.
constexpr int32_t centred(int32_t screen_extent, int32_t window_extent) {
  return (screen_extent - window_extent) >> 1;
}

// What the disk answers for files handed to it from outside its window (another
// launch, the media controls): whether any of them can play, and a message for each
// one that cannot.
struct HandOverAnswer {
  bool playable = false;
  std::vector<std::string> messages;
};

// Takes the files handed over, on the thread they come on: lists them there and
// then, and has them played when any can play. `launch` tells the order in which
// the launches that handed them over were started: it grows from one to the next.
class HandOverTaker {
 public:
  virtual HandOverAnswer hand_over(const std::vector<std::string>& paths, uint64_t launch) = 0;

 protected:
  ~HandOverTaker() = default;
};

// Everything the application takes from the system: one window and its messages,
// the pixel surface shown in it, clocks, sleep, threads, the message box and the
// sound device. Called from the main thread only, except `message_box` and the
// sound device, which the audio thread uses too.
class Platform {
 public:
  virtual ~Platform() = default;

  // --- window and input
  // Readies the window system for windows of this class; false when it refuses.
  virtual bool register_window_class(const char* class_name) = 0;
  virtual Point screen_size() = 0;
  // Creates the visible, borderless window; false when no window results.
  virtual bool create_window(const char* title, Point origin, int32_t width, int32_t height) = 0;
  // Takes the next message without waiting; false when there is none. The quit
  // message and then a paint (once per invalidation) come only when nothing else is
  // queued.
  virtual bool peek_message(Message& message) = 0;
  // The loop's pause: gives up the processor until a message may be waiting or
  // `timeout_ms` milliseconds have passed, whichever comes first. A message may be
  // waiting when an input or window event arrives, a quit is posted, or a requested
  // paint falls due (a backend that holds paints back to the display's refresh ends
  // the wait when the next may come). Returns at once when one already waits, and
  // may return early: the loop simply peeks again. A backend that cannot wait for
  // its messages pauses for one millisecond, as the default does; the headless one
  // moves its virtual clock on by one tick at every pause.
  virtual void wait_for_message(uint32_t timeout_ms) {
    (void)timeout_ms;
    sleep_ms(1);
  }
  virtual void post_quit() = 0;
  // Asks for a paint of the whole window.
  virtual void invalidate_window() = 0;
  // Shows width × height 0x00RRGGBB pixels, row 0 on top, pixel for pixel.
  virtual void present(const uint32_t* pixels, int32_t width, int32_t height) = 0;
  virtual void show_window() = 0;
  virtual void minimize_window() = 0;
  // Screen position of the window's top-left corner.
  virtual Point window_origin() = 0;
  virtual Point client_to_screen(Point client) = 0;
  virtual Point cursor_position() = 0;
  virtual void move_window(Point origin) = 0;
  // The whole scale the screen under the window asks for now, the one nearest its
  // pixels per inch over 96 (at least 1); 0 where the backend leaves the density to
  // the system, as all but the Win32 one do.
  virtual int32_t density_scale() { return 0; }
  // Gives the window this size, its centre kept where it is. Only a backend with a
  // density scale is asked to.
  virtual void resize_window(int32_t width, int32_t height) {
    (void)width;
    (void)height;
  }
  virtual void capture_mouse() = 0;
  virtual void release_mouse() = 0;

  // --- time: milliseconds, wrapping at 32 bits, both clocks from one origin
  virtual uint32_t tick_count() = 0;
  virtual uint32_t time_ms() = 0;
  // Ticks per second of the high-resolution counter; 0 when there is none.
  virtual int64_t counter_frequency() = 0;
  // Gives up the processor for about `ms` milliseconds.
  virtual void sleep_ms(uint32_t ms) = 0;

  // --- files dropped on the window: the paths of the last drop, handed over once
  // after its files_dropped message. A backend without drops has none.
  virtual std::vector<std::string> take_dropped_paths() { return {}; }

  // --- files handed over from outside the window go to `taker` from now on. A
  // backend that receives none ignores it.
  virtual void take_hand_overs(HandOverTaker& taker) { (void)taker; }
  // Where this launch stands in the order of launches that hand files over.
  virtual uint64_t launch_order() { return 0; }

  // --- pacing: told of every show frame the pacing check grants. Nothing is
  // required of a backend; the desktop one measures the intervals for its report.
  virtual void note_show_frame() {}

  // --- the desktop's media controls: the platform reads what plays from `source`
  // whenever the loop pauses, and tells the desktop of every change. Nothing is
  // required of a backend without such controls.
  virtual void follow_now_playing(const NowPlayingSource& source) { (void)source; }

  // --- threads: starts body(argument) at once, at the highest priority granted.
  // The sound device owns the thread service: the audio thread is its one user.
  void start_thread(void (*body)(void*), void* argument) { sound().start_thread(body, argument); }

  // --- message box: shows the text with an OK button; returns when it is closed
  virtual void message_box(const char* text, const char* caption) = 0;

  // --- sound
  virtual SoundDevice& sound() = 0;
};

}  // namespace volmira
