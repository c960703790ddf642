#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace volmira {

// A millisecond clock that moves only when its driver advances it, so that a
// headless run does the same thing every time. Participant threads (the audio
// thread) wait on it; `advance` moves time one millisecond at a time and, after
// each, returns control to the driver only once every participant is waiting
// again for a later time. Driver and participants therefore never run at once:
// everything the driver does between two advances happens between two steps of
// the participants.
class VirtualClock {
 public:
  using Listener = std::function<void(uint64_t now_ms)>;

  uint64_t now_ms() const;

  // Driver: moves time on by `ms`, one millisecond at a time; at each, calls the
  // listeners, releases the participants that are due and waits until they wait again.
  void advance(uint32_t ms);

  // A thread that is about to start and will wait on this clock: `advance` waits
  // for it from now on. Register before starting the thread, so that no advance
  // can slip past it before its first wait.
  void add_participant();
  void remove_participant();

  // Participant: blocks until the clock has moved on by `ms` (at least one
  // step). False when the clock has been shut down instead.
  bool wait(uint32_t ms);

  // Releases every waiter for good; later waits return false at once.
  void shut_down();

  // `listener` runs on the driver at every step, after time has moved and before
  // any participant is released. The id removes it again.
  int add_listener(Listener listener);
  void remove_listener(int id);

 private:
  bool participants_settled() const;

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  uint64_t now_ = 0;
  int running_ = 0;                      // participants not blocked in `wait`
  std::vector<uint64_t> waiting_until_;  // one wake-up time per blocked participant
  bool shut_down_ = false;
  int next_listener_id_ = 0;
  std::vector<std::pair<int, Listener>> listeners_;
};

}  // namespace volmira
