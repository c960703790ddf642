#include "platform/headless/headless_virtual_clock.h"

#include <algorithm>

namespace volmira {

uint64_t VirtualClock::now_ms() const {
  std::lock_guard lock(mutex_);
  return now_;
}

bool VirtualClock::participants_settled() const {
  if (shut_down_) return true;
  return running_ == 0 && std::all_of(waiting_until_.begin(), waiting_until_.end(),
                                      [this](uint64_t until) { return until > now_; });
}

void VirtualClock::advance(uint32_t ms) {
  std::unique_lock lock(mutex_);
  // A participant that has just started runs until its first wait before time moves.
  changed_.wait(lock, [this] { return participants_settled(); });
  for (uint32_t step = 0; step < ms; ++step) {
    ++now_;
    for (auto& [id, listener] : listeners_) listener(now_);
    changed_.notify_all();
    changed_.wait(lock, [this] { return participants_settled(); });
  }
}

void VirtualClock::add_participant() {
  std::lock_guard lock(mutex_);
  ++running_;
}

void VirtualClock::remove_participant() {
  std::lock_guard lock(mutex_);
  --running_;
  changed_.notify_all();
}

bool VirtualClock::wait(uint32_t ms) {
  std::unique_lock lock(mutex_);
  const uint64_t until = now_ + std::max<uint32_t>(ms, 1);
  --running_;
  waiting_until_.push_back(until);
  changed_.notify_all();
  changed_.wait(lock, [&] { return shut_down_ || now_ >= until; });
  waiting_until_.erase(std::find(waiting_until_.begin(), waiting_until_.end(), until));
  ++running_;
  return !shut_down_;
}

void VirtualClock::shut_down() {
  std::lock_guard lock(mutex_);
  shut_down_ = true;
  changed_.notify_all();
}

int VirtualClock::add_listener(Listener listener) {
  std::lock_guard lock(mutex_);
  listeners_.emplace_back(next_listener_id_, std::move(listener));
  return next_listener_id_++;
}

void VirtualClock::remove_listener(int id) {
  std::lock_guard lock(mutex_);
  std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace volmira
