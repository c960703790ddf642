#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace volmira {

// What the media keys and the desktop's or the page's media controls ask of the
// transport. Play starts a stopped tune and leaves a playing one; play-or-stop
// does whichever the tune's state at that point asks for.
enum class TransportCommand : uint8_t { previous, play, stop, next, play_or_stop };

// Commands in the order given, for the transport's next step, which acts on every
// one, whatever a button shows. A fixed ring, filled and emptied on the main thread
// between and in show frames, so it never allocates; a command beyond its capacity
// (far more than arrive between two show frames) is refused.
class CommandQueue {
 public:
  static constexpr size_t capacity = 1024;

  // False when the queue is full and the command is not taken.
  bool push(TransportCommand command) {
    if (count_ == capacity) return false;
    ring_[(first_ + count_++) % capacity] = command;
    return true;
  }
  bool empty() const { return count_ == 0; }
  TransportCommand pop() {
    const TransportCommand command = ring_[first_];
    first_ = (first_ + 1) % capacity;
    --count_;
    return command;
  }

 private:
  std::array<TransportCommand, capacity> ring_{};
  size_t first_ = 0;
  size_t count_ = 0;
};

}  // namespace volmira
