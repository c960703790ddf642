#pragma once

#include <SDL.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/linux_desktop/mpris_service.h"
#include "platform/platform.h"

namespace volmira {

// The desktop platform on SDL2: a borderless window whose surface shows the
// application's pixels as they are, SDL events as window messages, SDL's
// millisecond clock and counter, threads and message boxes. The desktop's media
// controls reach the window as keys, raises and seeks posted to SDL's event queue,
// held until the window exists; the files they hand over go to the taker of
// hand-overs on the bus's own thread.
class SdlPlatform : public Platform, public MediaRemote {
 public:
  explicit SdlPlatform(SoundDevice& sound_device);
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  bool register_window_class(const char* class_name) override;
  Point screen_size() override;
  bool create_window(const char* title, Point origin, int32_t width, int32_t height) override;
  bool peek_message(Message& message) override;
  void wait_for_message(uint32_t timeout_ms) override;
  void post_quit() override { quit_posted = true; }
  void invalidate_window() override { invalidated = true; }
  void present(const uint32_t* pixels, int32_t width, int32_t height) override;
  void show_window() override;
  void minimize_window() override;
  Point window_origin() override;
  Point client_to_screen(Point client) override;
  Point cursor_position() override;
  void move_window(Point origin) override;
  void capture_mouse() override;
  void release_mouse() override;
  uint32_t tick_count() override { return SDL_GetTicks(); }
  uint32_t time_ms() override { return SDL_GetTicks(); }
  int64_t counter_frequency() override;
  void sleep_ms(uint32_t ms) override { SDL_Delay(ms); }
  void note_show_frame() override;
  std::vector<std::string> take_dropped_paths() override;
  void follow_now_playing(const NowPlayingSource& source) override { now_playing_ = &source; }
  // The media controls told of what plays, at every pause of the loop; none when null.
  void use_media_controls(MprisService* media) { media_ = media; }
  // From any thread: queued as SDL events, read on the main thread, in the order
  // sent, those sent before the window exists once it does.
  void press_key(uint32_t key) override;
  void raise_window() override;
  HandOverAnswer open_files(const std::vector<std::string>& paths, uint64_t launch) override;
  void seek(uint32_t how, int64_t ms) override;
  void take_hand_overs(HandOverTaker& taker) override;
  // This process's id: the launches of a desktop are started in that order.
  uint64_t launch_order() override;
  void message_box(const char* text, const char* caption) override;
  SoundDevice& sound() override { return sound_device; }

 private:
  // A media control's request as the code and milliseconds of a remote event.
  struct RemoteRequest {
    Sint32 code;
    intptr_t ms;
  };
  void send_remote(RemoteRequest request);
  // From now on requests go straight to SDL's queue: those held go first.
  void release_held_remotes();
  bool translate(const SDL_Event& event, Message& message);
  // Only a key pressed while the window has the focus counts: one held down as it
  // comes does not, until it has been let go.
  void note_keys_held_at_focus();
  bool held_since_focus(uint32_t key) const;
  // Collects a drop's files; true at its end, when the message is due.
  bool drop_event(const SDL_Event& event);
  // A media control's request: a key as a key_down message, files as a drop of
  // them, or a raise done here.
  bool translate_remote(const SDL_UserEvent& event, Message& message);
  // Shows the window without waiting for the window system to say it did.
  void map_window();
  void take_focus_once();
  // A restore is queued that the loop has not read yet.
  bool restore_queued();
  // A paint is asked for and the window can show it.
  bool paint_requested();
  // Paints are held to one per `paint_interval_ms`: how long the next must wait.
  uint32_t ms_until_paint(uint32_t now) const;
  bool paint_due();

  SoundDevice& sound_device;
  SDL_Window* window = nullptr;
  const Uint32 remote_event_;
  MprisService* media_ = nullptr;
  const NowPlayingSource* now_playing_ = nullptr;
  uint32_t paint_interval_ms = 0;
  uint32_t last_paint_ms = 0;
  bool minimize_pending = false;
  bool quit_posted = false;
  bool invalidated = false;
  bool focus_taken = false;
  std::vector<uint32_t> held_at_focus_;
  // SDL sets up its events along with the window: until it exists, requests from
  // other threads wait here rather than reach SDL as it does so.
  std::mutex remote_mutex_;
  bool remotes_released_ = false;
  std::vector<RemoteRequest> held_remotes_;
  std::mutex hand_over_mutex_;
  std::condition_variable hand_over_ready_;
  HandOverTaker* hand_over_taker_ = nullptr;
  std::vector<std::string> dropping;  // the files of a drop under way
  std::vector<std::string> dropped;   // those of the last whole drop
};

}  // namespace volmira
