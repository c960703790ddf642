/*
 * Workers draw job numbers from one shared counter, so a slow job does not hold up the rest.
 */
#include "tools/tunes/parallel_jobs.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace volmira {

void run_in_parallel(size_t count, const std::function<void(size_t)>& job) {
  constexpr unsigned most_threads = 8;  // the machine is shared
  // hardware_concurrency may return 0 when unknown; at least one worker must run.
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, most_threads);
  std::atomic<size_t> next{0};
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < threads; ++t) {
    workers.emplace_back([&] {
      // The atomic increment hands each number to one worker alone.
      for (size_t i; (i = next++) < count;) job(i);
    });
  }
  for (std::thread& worker : workers) worker.join();
}

}  // namespace volmira
