#pragma once

#include <cstdint>

namespace volmira {

// Counting of the heap allocations made on the calling thread, linked into the
// unit tests: every allocation function is replaced (or, under a sanitizer,
// hooked) to count while counting is on.
void start_heap_counting();
// Switches counting off; the allocations since it was started.
uint64_t stop_heap_counting();

// The allocations `work` makes on this thread.
inline uint64_t allocations_in(const auto& work) {
  start_heap_counting();
  work();
  return stop_heap_counting();
}

}  // namespace volmira
