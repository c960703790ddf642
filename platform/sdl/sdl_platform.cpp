#include "platform/sdl/sdl_platform.h"

#include <SDL_syswm.h>
#include <unistd.h>
#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/XF86keysym.h>
#include <X11/XKBlib.h>
#include <X11/keysym.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

#include "platform/sdl/sdl_end_signals.h"
#include "platform/sdl/sdl_run_report.h"

namespace volmira {

namespace {

run_report::Phase video_init_begins_phase{"video init begins"};
run_report::Phase video_ready_phase{"video ready"};
run_report::Phase window_created_phase{"window created"};
run_report::Phase first_paint_phase{"first paint"};

// Paints are held to the display's refresh: more would never be seen, and each one
// costs a full copy to the screen.
constexpr int fallback_refresh_hz = 60;

// SDL falls back to drivers that create windows nobody can see when there is no
// display; only an explicit request for one of them is honoured.
bool window_would_be_invisible() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr) return true;
  const bool invisible = std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
  return invisible && SDL_getenv("SDL_VIDEODRIVER") == nullptr;
}

Message window_message(const SDL_WindowEvent& event, bool& is_message) {
  is_message = true;
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
      return {MessageKind::close, 0, 0};
    // Restoring is what activation must answer. Focus arrives only after the click
    // that gave it, and taken as activation it would end the drag that click began.
    case SDL_WINDOWEVENT_RESTORED:
      return {MessageKind::activate_app, 1, 0};
    case SDL_WINDOWEVENT_FOCUS_LOST:
      return {MessageKind::activate_app, 0, 0};
    default:
      is_message = false;
      return {};
  }
}

// SDL's keys as the platform's key codes.
uint32_t key_code(SDL_Keycode key) {
  switch (key) {
    case SDLK_ESCAPE:
      return key_escape;
    case SDLK_SPACE:
      return key_space;
    case SDLK_LEFT:
      return key_left;
    case SDLK_RIGHT:
      return key_right;
    case SDLK_b:
      return key_b;
    case SDLK_j:
      return key_j;
    case SDLK_l:
      return key_l;
    case SDLK_m:
      return key_m;
    case SDLK_v:
      return key_v;
    case SDLK_x:
      return key_x;
    case SDLK_z:
      return key_z;
    case SDLK_AUDIONEXT:
      return key_media_next;
    case SDLK_AUDIOPREV:
      return key_media_previous;
    case SDLK_AUDIOSTOP:
      return key_media_stop;
    case SDLK_AUDIOPLAY:
      return key_media_play;
    default:
      return key_other;
  }
}

#if defined(SDL_VIDEO_DRIVER_X11)
// The X keys of the platform's named keys, unshifted.
struct NamedKeySym {
  KeySym sym;
  uint32_t key;
};
constexpr NamedKeySym named_key_syms[] = {
    {XK_Escape, key_escape},
    {XK_space, key_space},
    {XK_Left, key_left},
    {XK_Right, key_right},
    {XK_b, key_b},
    {XK_j, key_j},
    {XK_l, key_l},
    {XK_m, key_m},
    {XK_v, key_v},
    {XK_x, key_x},
    {XK_z, key_z},
    {XF86XK_AudioNext, key_media_next},
    {XF86XK_AudioPrev, key_media_previous},
    {XF86XK_AudioStop, key_media_stop},
    {XF86XK_AudioPlay, key_media_play},
};

// The named keys the X server has down now, whatever window had them pressed.
void add_x_keys_down(SDL_Window* window, std::vector<uint32_t>& keys) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  Display* display = info.info.x11.display;
  char down[32];
  XQueryKeymap(display, down);
  for (int code = 8; code < 256; ++code) {
    if ((down[code / 8] & (1 << (code % 8))) == 0) continue;
    const KeySym sym = XkbKeycodeToKeysym(display, static_cast<KeyCode>(code), 0, 0);
    for (const NamedKeySym& named : named_key_syms) {
      if (named.sym == sym) keys.push_back(named.key);
    }
  }
}
#endif

// The codes of the remote events that raise the window and that seek to or by the
// milliseconds in their datum; every other code is a key.
constexpr Sint32 raise_code = -1;
constexpr Sint32 seek_to_code = -3;
constexpr Sint32 seek_by_code = -4;

// One event type for the remote requests of the whole process: SDL never takes a
// registered type back, and a new one for each platform would use them all up.
Uint32 remote_event_type() {
  static const Uint32 type = SDL_RegisterEvents(1);
  return type;
}

// The next event of the window system or of another thread. SDL's own poll ends
// its round at a mark it queues when a wait begins, so an event queued after that
// mark would be read only at a later turn of the loop; the mark is passed over here.
bool next_event(SDL_Event& event) {
  SDL_PumpEvents();
  return SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
}

#if defined(SDL_VIDEO_DRIVER_X11)
// The X11 display and window of a window that SDL shows on X11.
bool x11_window(SDL_Window* window, Display*& display, ::Window& x11) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  display = info.info.x11.display;
  x11 = info.info.x11.window;
  return true;
}
#endif

// False when the queue did not take the event.
bool push_remote_event(Uint32 type, Sint32 code, intptr_t ms) {
  SDL_Event event{};
  event.user.type = type;
  event.user.code = code;
  event.user.data2 = reinterpret_cast<void*>(ms);
  return SDL_PushEvent(&event) > 0;
}

// How long a hand-over waits for the disk to take it, at start-up.
constexpr auto hand_over_wait = std::chrono::seconds(10);

}  // namespace

SdlPlatform::SdlPlatform(SoundDevice& sound_device)
    : sound_device(sound_device), remote_event_(remote_event_type()) {}

bool SdlPlatform::register_window_class(const char*) {
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // The window surface goes straight to the window system: through OpenGL, which may
  // be software rendering, each paint costs a hundred times more.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  video_init_begins_phase.reached();
  const bool ready = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  video_ready_phase.reached();
  return ready;
}

Point SdlPlatform::screen_size() {
  SDL_DisplayMode mode{};
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return {};
  return {mode.w, mode.h};
}

bool SdlPlatform::create_window(const char* title, Point origin, int32_t width, int32_t height) {
  if (window_would_be_invisible()) return false;
  window = SDL_CreateWindow(title, origin.x, origin.y, width, height,
                            SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN);
  if (window == nullptr) return false;
  map_window();
  SDL_DisplayMode mode{};
  const bool known = SDL_GetWindowDisplayMode(window, &mode) == 0 && mode.refresh_rate > 0;
  paint_interval_ms = 1000 / (known ? mode.refresh_rate : fallback_refresh_hz);
  // The first paint is never held back: as if the last were one interval ago.
  last_paint_ms = SDL_GetTicks() - paint_interval_ms;
  release_held_remotes();
  window_created_phase.reached();
  return true;
}

bool SdlPlatform::translate(const SDL_Event& event, Message& message) {
  if (event.type == remote_event_) return translate_remote(event.user, message);
  switch (event.type) {
    case SDL_WINDOWEVENT: {
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED) invalidated = true;
      if (event.window.event == SDL_WINDOWEVENT_SHOWN) take_focus_once();
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) note_keys_held_at_focus();
      bool is_message = false;
      message = window_message(event.window, is_message);
      return is_message;
    }
    // The last window closed.
    case SDL_QUIT:
      message = {MessageKind::close, 0, 0};
      return true;
    case SDL_KEYDOWN: {
      const uint32_t key = key_code(event.key.keysym.sym);
      if (event.key.repeat || held_since_focus(key)) return false;
      message = {MessageKind::key_down, key, 0};
      return true;
    }
    case SDL_KEYUP:
      std::erase(held_at_focus_, key_code(event.key.keysym.sym));
      return false;
    case SDL_MOUSEMOTION:
      message = {MessageKind::mouse_move, 0, pack_position(event.motion.x, event.motion.y)};
      return true;
    case SDL_DROPBEGIN:
    case SDL_DROPFILE:
    case SDL_DROPTEXT:
    case SDL_DROPCOMPLETE:
      if (!drop_event(event)) return false;
      message = {MessageKind::files_dropped, 0, 0};
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.button != SDL_BUTTON_LEFT) return false;
      message = {event.type == SDL_MOUSEBUTTONDOWN ? MessageKind::left_button_down
                                                   : MessageKind::left_button_up,
                 0, pack_position(event.button.x, event.button.y)};
      return true;
    default:
      return false;
  }
}

// A key down as the focus comes was pressed elsewhere, for another window: its
// repeats, which come here once the window has the focus, are no press of its own.
// SDL's record has the keys it has seen go down; the X server's has those whose
// repeats are still to come.
void SdlPlatform::note_keys_held_at_focus() {
  held_at_focus_.clear();
  int count = 0;
  const Uint8* down = SDL_GetKeyboardState(&count);
  for (int code = 0; code < count; ++code) {
    if (down[code]) held_at_focus_.push_back(key_code(SDL_GetKeyFromScancode(SDL_Scancode(code))));
  }
#if defined(SDL_VIDEO_DRIVER_X11)
  add_x_keys_down(window, held_at_focus_);
#endif
}

bool SdlPlatform::held_since_focus(uint32_t key) const {
  return key != key_other &&
         std::find(held_at_focus_.begin(), held_at_focus_.end(), key) != held_at_focus_.end();
}

// SDL hands a drop over as a begin, one event per file and an end.
bool SdlPlatform::drop_event(const SDL_Event& event) {
  if (event.type == SDL_DROPFILE) dropping.emplace_back(event.drop.file);
  if (event.drop.file != nullptr) SDL_free(event.drop.file);
  if (event.type != SDL_DROPCOMPLETE || dropping.empty()) return false;
  dropped = std::move(dropping);
  dropping.clear();
  return true;
}

std::vector<std::string> SdlPlatform::take_dropped_paths() {
  return std::exchange(dropped, {});
}

bool SdlPlatform::translate_remote(const SDL_UserEvent& event, Message& message) {
  if (event.code == seek_to_code || event.code == seek_by_code) {
    const auto ms = static_cast<int32_t>(reinterpret_cast<intptr_t>(event.data2));
    message = {MessageKind::seek, event.code == seek_to_code ? seek_to : seek_by,
               static_cast<uint32_t>(ms)};
    return true;
  }
  if (event.code != raise_code) {
    message = {MessageKind::key_down, static_cast<uint32_t>(event.code), 0};
    return true;
  }
  // A minimised window comes back through the restore's activation message.
  if (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) map_window();
  SDL_RaiseWindow(window);
  return false;
}

// Under the lock, so that no request overtakes those held before it.
void SdlPlatform::send_remote(RemoteRequest request) {
  std::lock_guard lock(remote_mutex_);
  if (remotes_released_) {
    push_remote_event(remote_event_, request.code, request.ms);
  } else {
    held_remotes_.push_back(request);
  }
}

void SdlPlatform::release_held_remotes() {
  std::lock_guard lock(remote_mutex_);
  for (const RemoteRequest& request : held_remotes_) {
    push_remote_event(remote_event_, request.code, request.ms);
  }
  held_remotes_.clear();
  remotes_released_ = true;
}

void SdlPlatform::press_key(uint32_t key) {
  send_remote({static_cast<Sint32>(key), 0});
}

// One held until the window exists does no harm: a new window comes up in front.
void SdlPlatform::raise_window() {
  send_remote({raise_code, 0});
}

void SdlPlatform::take_hand_overs(HandOverTaker& taker) {
  {
    std::lock_guard lock(hand_over_mutex_);
    hand_over_taker_ = &taker;
  }
  hand_over_ready_.notify_all();
}

// Files may come before the disk has started: they wait for it to take them.
uint64_t SdlPlatform::launch_order() {
  return static_cast<uint64_t>(getpid());
}

HandOverAnswer SdlPlatform::open_files(const std::vector<std::string>& paths, uint64_t launch) {
  std::unique_lock lock(hand_over_mutex_);
  if (!hand_over_ready_.wait_for(lock, hand_over_wait, [this] { return hand_over_taker_; })) {
    return {false, {"the disk is not ready for files"}};
  }
  HandOverTaker& taker = *hand_over_taker_;
  lock.unlock();
  return taker.hand_over(paths, launch);
}

// Within the 32 bits a message carries: some 24 days either way.
void SdlPlatform::seek(uint32_t how, int64_t ms) {
  const int64_t bounded = std::clamp<int64_t>(ms, INT32_MIN, INT32_MAX);
  send_remote({how == seek_to ? seek_to_code : seek_by_code, static_cast<intptr_t>(bounded)});
}

// A restore the window system has reported but the loop has not yet read: its
// activation message will show the window, so a minimise asked for before it
// would only hide the window again.
bool SdlPlatform::restore_queued() {
  SDL_Event events[32];
  const int count = SDL_PeepEvents(events, 32, SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT);
  for (int i = 0; i < count; ++i) {
    if (events[i].window.event == SDL_WINDOWEVENT_RESTORED) return true;
  }
  return false;
}

bool SdlPlatform::paint_requested() {
  if (!invalidated || window == nullptr) return false;
  return (SDL_GetWindowFlags(window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) == 0;
}

uint32_t SdlPlatform::ms_until_paint(uint32_t now) const {
  const uint32_t elapsed = now - last_paint_ms;
  return elapsed < paint_interval_ms ? paint_interval_ms - elapsed : 0;
}

bool SdlPlatform::paint_due() {
  if (!paint_requested()) return false;
  const uint32_t now = SDL_GetTicks();
  if (ms_until_paint(now) > 0) return false;
  last_paint_ms = now;
  return true;
}

bool SdlPlatform::peek_message(Message& message) {
  if (end_signals::take()) {
    message = {MessageKind::close, 0, 0};
    return true;
  }
  if (minimize_pending) {
    minimize_pending = false;
    if (!restore_queued()) SDL_MinimizeWindow(window);
  }
  SDL_Event event;
  while (next_event(event)) {
    if (translate(event, message)) return true;
  }
  if (quit_posted) {
    quit_posted = false;
    message = {MessageKind::quit, 0, 0};
    return true;
  }
  if (paint_due()) {
    invalidated = false;
    message = {MessageKind::paint, 0, 0};
    return true;
  }
  return false;
}

// SDL's wait watches the window system's connection, so an event ends it at once.
// The loop's pause is also when the media controls learn what plays: outside the
// show frames, once a turn.
void SdlPlatform::wait_for_message(uint32_t timeout_ms) {
  if (media_ != nullptr && now_playing_ != nullptr) media_->follow(*now_playing_);
  if (quit_posted) return;
  const uint32_t timeout =
      paint_requested() ? std::min(timeout_ms, ms_until_paint(SDL_GetTicks())) : timeout_ms;
  if (timeout > 0) SDL_WaitEventTimeout(nullptr, static_cast<int>(timeout));
}

void SdlPlatform::present(const uint32_t* pixels, int32_t width, int32_t height) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == nullptr) return;
  SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_RGB888, pixels, width * 4,
                    surface->format->format, surface->pixels, surface->pitch);
  SDL_UpdateWindowSurface(window);
  run_report::paint();
  first_paint_phase.reached();
}

void SdlPlatform::note_show_frame() {
  run_report::show_frame();
}

void SdlPlatform::show_window() {
  minimize_pending = false;
  map_window();
}

// SDL's own show waits for the window system to report the window mapped, which a
// window manager may never do: on X11 the window is mapped without that wait, and
// SDL learns of it, as of every map, from the window system's notice.
void SdlPlatform::map_window() {
#if defined(SDL_VIDEO_DRIVER_X11)
  Display* display = nullptr;
  ::Window x11 = 0;
  if (x11_window(window, display, x11)) {
    XMapRaised(display, x11);
    XFlush(display);
    return;
  }
#endif
  SDL_ShowWindow(window);
}

// Without a window manager the window system gives a new window no keyboard focus.
void SdlPlatform::take_focus_once() {
  if (focus_taken) return;
  focus_taken = true;
  SDL_SetWindowInputFocus(window);
}

// The window system reports a restore only after it happened, and the activation
// message that answers it asks to minimise once more before it shows the window: a
// minimise is therefore carried out once the message is handled, unless a show
// followed it.
void SdlPlatform::minimize_window() {
  minimize_pending = true;
}

Point SdlPlatform::window_origin() {
  Point origin;
  SDL_GetWindowPosition(window, &origin.x, &origin.y);
  return origin;
}

Point SdlPlatform::client_to_screen(Point client) {
  const Point origin = window_origin();
  return {origin.x + client.x, origin.y + client.y};
}

Point SdlPlatform::cursor_position() {
  Point cursor;
#if defined(SDL_VIDEO_DRIVER_X11)
  // On X11, SDL's global mouse state is refreshed only by raw input events, which the
  // pointer grab of a held button holds back: during a drag it would not move.
  Display* display = nullptr;
  ::Window x11 = 0;
  if (x11_window(window, display, x11)) {
    ::Window root, child;
    int window_x, window_y;
    unsigned int buttons;
    XQueryPointer(display, x11, &root, &child, &cursor.x, &cursor.y, &window_x, &window_y,
                  &buttons);
    return cursor;
  }
#endif
  SDL_GetGlobalMouseState(&cursor.x, &cursor.y);
  return cursor;
}

void SdlPlatform::move_window(Point origin) {
  SDL_SetWindowPosition(window, origin.x, origin.y);
}

void SdlPlatform::capture_mouse() {
  SDL_CaptureMouse(SDL_TRUE);
}

void SdlPlatform::release_mouse() {
  SDL_CaptureMouse(SDL_FALSE);
}

int64_t SdlPlatform::counter_frequency() {
  return static_cast<int64_t>(SDL_GetPerformanceFrequency());
}

void SdlPlatform::message_box(const char* text, const char* caption) {
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, nullptr);
}

}  // namespace volmira
