#include "platform/headless/headless_sound_device.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace volmira {
namespace {

// Thrown out of `sleep_ms` to end a started thread: its body never returns.
struct ThreadStopped {};

}  // namespace

HeadlessSoundDevice::HeadlessSoundDevice() = default;

HeadlessSoundDevice::HeadlessSoundDevice(VirtualClock& clock) : clock_(&clock) {
  listener_id_ = clock.add_listener([this](uint64_t now_ms) { play_due(now_ms); });
}

HeadlessSoundDevice::~HeadlessSoundDevice() {
  stop_threads();
  if (clock_) clock_->remove_listener(listener_id_);
}

int HeadlessSoundDevice::write(SoundBuffer& buffer) {
  // Read before taking the lock: the clock calls `play_due` under its own lock.
  const uint64_t now = clock_ ? clock_->now_ms() : 0;
  std::lock_guard lock(mutex_);
  if (sink) {
    sink(buffer.data, buffer.length);
  } else if (keeps_recording) {
    recording_.insert(recording_.end(), buffer.data, buffer.data + buffer.length);
  }
  ++buffers_written_;
  if (!clock_) {
    buffer.done = true;
    return 0;
  }
  playback_.queue(buffer, now);
  return 0;
}

void HeadlessSoundDevice::play_due(uint64_t now_ms) {
  std::lock_guard lock(mutex_);
  playback_.play_due(now_ms);
}

void HeadlessSoundDevice::start_thread(void (*body)(void*), void* argument) {
  if (clock_) clock_->add_participant();
  threads_.emplace_back([this, body, argument] {
    try {
      body(argument);
    } catch (const ThreadStopped&) {
    }
    if (clock_) clock_->remove_participant();
  });
}

void HeadlessSoundDevice::sleep_ms(uint32_t ms) {
  if (clock_) {
    if (!clock_->wait(ms) || stopping_) throw ThreadStopped{};
    return;
  }
  if (stopping_) throw ThreadStopped{};
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void HeadlessSoundDevice::fail(const char* text, const char* caption) {
  std::fprintf(stderr, "%s: %s\n", caption, text);
  std::exit(1);
}

void HeadlessSoundDevice::stop_threads() {
  stopping_ = true;
  if (clock_) clock_->shut_down();
  for (auto& thread : threads_) thread.join();
  threads_.clear();
}

std::vector<uint8_t> HeadlessSoundDevice::recording() const {
  std::lock_guard lock(mutex_);
  return recording_;
}

size_t HeadlessSoundDevice::buffers_written() const {
  std::lock_guard lock(mutex_);
  return buffers_written_;
}

std::vector<uint8_t> HeadlessSoundDevice::take_recording() {
  std::lock_guard lock(mutex_);
  return std::exchange(recording_, {});
}

}  // namespace volmira
