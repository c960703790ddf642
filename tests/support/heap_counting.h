#pragma once

#include <cstdint>

namespace volmira {

// Counting of the heap allocations made on the calling thread, linked into the
// unit tests: every allocation function is replaced (or, under a sanitizer,
// hooked) to count while counting is on.
void start_heap_counting();
// Switches counting off; the allocations since it was started.
uint64_t stop_heap_counting();
// The bytes those allocations asked for, in all (freed or not), as the last
// counting left them.
uint64_t heap_bytes_counted();

// The allocations `work` makes on this thread.
inline uint64_t allocations_in(const auto& work) {
  start_heap_counting();
  work();
  return stop_heap_counting();
}

// The bytes the allocations of `work` on this thread ask for, in all: at least the
// most it holds at once.
inline uint64_t heap_bytes_in(const auto& work) {
  start_heap_counting();
  work();
  stop_heap_counting();
  return heap_bytes_counted();
}

}  // namespace volmira
