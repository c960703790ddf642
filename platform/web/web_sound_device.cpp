#include "platform/web/web_sound_device.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

// Defined in web_library.js.
extern "C" {
bool volmira_web_open_sound();
void volmira_web_queue_sound(const uint8_t* data, uint32_t length);
void volmira_web_record_sound(const uint8_t* data, uint32_t length);
void volmira_web_suspend_task();
void volmira_web_message_box(const char* text, const char* caption);
double volmira_web_now();
}

namespace volmira {
namespace {

WebSoundDevice* page_device = nullptr;

}  // namespace

WebSoundDevice::WebSoundDevice(bool on_virtual_clock) : on_virtual_clock_(on_virtual_clock) {
  page_device = this;
}

double WebSoundDevice::now_ms() const {
  return on_virtual_clock_ ? static_cast<double>(virtual_now_) : volmira_web_now();
}

bool WebSoundDevice::open_output() {
  if (!on_virtual_clock_ && !volmira_web_open_sound()) go_silent();
  return true;
}

int WebSoundDevice::write(SoundBuffer& buffer) {
  if (on_virtual_clock_) {
    volmira_web_record_sound(buffer.data, buffer.length);
  } else if (!silent_) {
    volmira_web_queue_sound(buffer.data, buffer.length);
  }
  playback_.queue(buffer, static_cast<uint64_t>(now_ms()));
  return 0;
}

void WebSoundDevice::start_thread(void (*body)(void*), void* argument) {
  body_ = body;
  argument_ = argument;
}

void WebSoundDevice::sleep_ms(uint32_t ms) {
  wake_at_ = now_ms() + std::max<uint32_t>(ms, 1);
  volmira_web_suspend_task();
}

void WebSoundDevice::wait_until_played(SoundBuffer& buffer, uint32_t limit_ms) {
  if (on_virtual_clock_) {
    // The one-millisecond poll of the headless device, called directly so that
    // the task's stack is known without following a virtual call.
    WebSoundDevice::sleep_ms(1);
    return;
  }
  awaited_ = &buffer;
  wake_at_ = now_ms() + limit_ms;
  volmira_web_suspend_task();
  awaited_ = nullptr;
}

void WebSoundDevice::rest_after_frame() {
  // Called directly, as in wait_until_played.
  if (on_virtual_clock_) WebSoundDevice::sleep_ms(1);
}

void WebSoundDevice::fail(const char* text, const char* caption) {
  std::fprintf(stderr, "%s: %s\n", caption, text);
  volmira_web_message_box(text, caption);
  std::exit(1);
}

// Always inlined into the page's call, so that the task's stack holds no frame of it
// for asyncify to know.
[[gnu::always_inline]] inline bool WebSoundDevice::start_task() {
  if (!body_) return false;
  body_(argument_);
  return true;
}

bool WebSoundDevice::task_due() {
  if (silent_) playback_.play_due(static_cast<uint64_t>(now_ms()));
  return (awaited_ && awaited_->done) || now_ms() >= wake_at_;
}

void WebSoundDevice::mark_oldest_played() {
  playback_.play_oldest();
}

void WebSoundDevice::step_clock() {
  ++virtual_now_;
  playback_.play_due(virtual_now_);
}

}  // namespace volmira

// The page's calls into the device.
extern "C" {
EMSCRIPTEN_KEEPALIVE bool volmira_web_start_task() {
  return volmira::page_device->start_task();
}
EMSCRIPTEN_KEEPALIVE bool volmira_web_task_due() {
  return volmira::page_device->task_due();
}
EMSCRIPTEN_KEEPALIVE void volmira_web_sound_played() {
  volmira::page_device->mark_oldest_played();
}
EMSCRIPTEN_KEEPALIVE void volmira_web_step_clock() {
  volmira::page_device->step_clock();
}
EMSCRIPTEN_KEEPALIVE void volmira_web_sound_lost() {
  volmira::page_device->go_silent();
}
}
