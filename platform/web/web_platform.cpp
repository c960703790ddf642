#include "platform/web/web_platform.h"

#include <emscripten.h>

#include <algorithm>
#include <sstream>
#include <utility>

// Defined in web_library.js.
extern "C" {
void volmira_web_create_canvas(const char* title, int32_t width, int32_t height);
void volmira_web_present(const uint32_t* canvas_bytes);
void volmira_web_hand_snapshot(uint32_t frame, const uint32_t* canvas_bytes);
bool volmira_web_page_hidden();
void volmira_web_announce_tune(const char* title, const char* credit, bool playing, double length_s,
                               double position_s);
void volmira_web_dispatch_mouse(bool down, int32_t x, int32_t y);
void volmira_web_run_turns(bool on_virtual_clock);
void volmira_web_message_box(const char* text, const char* caption);
double volmira_web_now();
int32_t volmira_web_viewport_width();
int32_t volmira_web_viewport_height();
}

namespace volmira {
namespace {

WebPlatform* page_platform = nullptr;

std::vector<std::string> lines_of(const char* text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A 0x00RRGGBB pixel as the canvas's bytes red, green, blue and an opaque alpha,
// which a little-endian word holds in reverse.
constexpr uint32_t canvas_word(uint32_t pixel) {
  return 0xFF000000u | (pixel & 0xFFu) << 16 | (pixel & 0xFF00u) | (pixel >> 16 & 0xFFu);
}
static_assert(canvas_word(0x00123456) == 0xFF563412);

// The kinds the page sends, as web_library.js numbers them.
static_assert(static_cast<int>(MessageKind::close) == 1);
static_assert(static_cast<int>(MessageKind::activate_app) == 2);
static_assert(static_cast<int>(MessageKind::key_down) == 3);
static_assert(static_cast<int>(MessageKind::mouse_move) == 4);
static_assert(static_cast<int>(MessageKind::left_button_down) == 5);
static_assert(static_cast<int>(MessageKind::left_button_up) == 6);
static_assert(static_cast<int>(MessageKind::seek) == 10);
static_assert(seek_to == 0 && seek_by == 1);

}  // namespace

WebPlatform::WebPlatform(SoundDevice& sound_device) : sound_device_(sound_device) {
  page_platform = this;
}

void WebPlatform::use_virtual_clock(uint32_t tick_ms) {
  tick_ms_ = tick_ms;
}

void WebPlatform::run_turns(Turn turn, void* argument) {
  turn_ = turn;
  turn_argument_ = argument;
  volmira_web_run_turns(on_virtual_clock());
}

bool WebPlatform::turn() {
  if (on_virtual_clock()) return turn_(turn_argument_);
  return run_turn_at(real_now_ms());
}

bool WebPlatform::animation_frame() {
  const uint32_t now = real_now_ms();
  if (static_cast<int32_t>(now - wake_at_) > static_cast<int32_t>(catch_up_limit_ms)) {
    wake_at_ = now;
  }
  paints_held_ = true;
  while (static_cast<int32_t>(now - wake_at_) >= 0) {
    if (!run_turn_at(wake_at_)) return false;
  }
  paints_held_ = false;
  return run_turn_at(turn_now_);
}

// The clock stands at `now_ms` for the whole turn; the turn's pause says when the
// next one is due, at least a millisecond later.
bool WebPlatform::run_turn_at(uint32_t now_ms) {
  turn_now_ = now_ms;
  const bool going = turn_(turn_argument_);
  wake_at_ = turn_now_ + std::max<uint32_t>(pause_ms_, 1);
  return going;
}

void WebPlatform::deliver_through_page(const Message& message) {
  if (message.kind != MessageKind::left_button_down &&
      message.kind != MessageKind::left_button_up) {
    queue(message);
    return;
  }
  const Point at = unpack_position(message.second);
  volmira_web_dispatch_mouse(message.kind == MessageKind::left_button_down, at.x, at.y);
}

Point WebPlatform::screen_size() {
  return {volmira_web_viewport_width(), volmira_web_viewport_height()};
}

bool WebPlatform::create_window(const char* title, Point origin, int32_t width, int32_t height) {
  origin_ = origin;
  canvas_bytes_.assign(static_cast<size_t>(width) * height, 0);
  volmira_web_create_canvas(title, width, height);
  return true;
}

bool WebPlatform::peek_message(Message& message) {
  if (!queued_.empty()) {
    message = queued_.front();
    queued_.pop_front();
    if (is_mouse_message(message.kind)) cursor_ = client_to_screen(unpack_position(message.second));
    return true;
  }
  if (quit_posted_) {
    quit_posted_ = false;
    message = {MessageKind::quit, 0, 0};
    return true;
  }
  if (invalidated_ && !paints_held_) {
    invalidated_ = false;
    message = {MessageKind::paint, 0, 0};
    return true;
  }
  return false;
}

// The canvas has the window's size. Nothing drawn while the page is hidden is seen.
void WebPlatform::present(const uint32_t* pixels, int32_t, int32_t) {
  if (page_hidden()) return;
  volmira_web_present(canvas_bytes(pixels));
}

void WebPlatform::hand_snapshot(uint32_t frame, const uint32_t* pixels) {
  volmira_web_hand_snapshot(frame, canvas_bytes(pixels));
}

const uint32_t* WebPlatform::canvas_bytes(const uint32_t* pixels) {
  std::transform(pixels, pixels + canvas_bytes_.size(), canvas_bytes_.begin(), canvas_word);
  return canvas_bytes_.data();
}

bool WebPlatform::page_hidden() const {
  return volmira_web_page_hidden();
}

void WebPlatform::announce_tune(const char* title, const char* credit, bool playing,
                                double length_s, double position_s) {
  volmira_web_announce_tune(title, credit, playing, length_s, position_s);
}

Point WebPlatform::client_to_screen(Point client) {
  return {origin_.x + client.x, origin_.y + client.y};
}

Point WebPlatform::cursor_position() {
  return cursor_;
}

uint32_t WebPlatform::time_ms() {
  if (on_virtual_clock()) return virtual_now_;
  return turn_now_;
}

uint32_t WebPlatform::real_now_ms() const {
  return static_cast<uint32_t>(static_cast<uint64_t>(volmira_web_now()));
}

void WebPlatform::wait_for_message(uint32_t timeout_ms) {
  if (on_virtual_clock()) {
    Platform::wait_for_message(timeout_ms);
  } else {
    pause_ms_ = timeout_ms;
  }
}

void WebPlatform::sleep_ms(uint32_t ms) {
  if (on_virtual_clock()) {
    virtual_now_ += tick_ms_;
    pause_ms_ = tick_ms_;
  } else {
    pause_ms_ = ms;
  }
}

void WebPlatform::drop(std::vector<std::string> paths) {
  dropped_ = std::move(paths);
  queue({MessageKind::files_dropped});
}

std::vector<std::string> WebPlatform::take_dropped_paths() {
  return std::exchange(dropped_, {});
}

void WebPlatform::message_box(const char* text, const char* caption) {
  volmira_web_message_box(text, caption);
}

}  // namespace volmira

// The page's calls into the platform.
extern "C" {
EMSCRIPTEN_KEEPALIVE bool volmira_web_turn() {
  return volmira::page_platform->turn();
}
EMSCRIPTEN_KEEPALIVE bool volmira_web_animation_frame() {
  return volmira::page_platform->animation_frame();
}
EMSCRIPTEN_KEEPALIVE uint32_t volmira_web_pause_ms() {
  return volmira::page_platform->pause_ms();
}
// A drop: the paths of the files and folders given, and those of every file among
// them, one per line each.
EMSCRIPTEN_KEEPALIVE void volmira_web_drop_files(const char* given, const char* files) {
  volmira::page_platform->files().add(volmira::lines_of(files));
  volmira::page_platform->drop(volmira::lines_of(given));
}
// Whether the disk acts on the key: the page leaves every other key to the browser.
EMSCRIPTEN_KEEPALIVE bool volmira_web_acts_on_key(uint32_t key) {
  return volmira::virtual_key_code(key) != volmira::key_other;
}
EMSCRIPTEN_KEEPALIVE void volmira_web_input(uint32_t kind, uint32_t first, uint32_t second) {
  const auto message_kind = static_cast<volmira::MessageKind>(kind);
  if (message_kind == volmira::MessageKind::key_down) first = volmira::virtual_key_code(first);
  volmira::page_platform->queue({message_kind, first, second});
}
}
