#pragma once

#include <cstddef>
#include <functional>

namespace volmira {

// Runs job(0) .. job(count - 1) on up to 8 threads and returns when all are done.
void run_in_parallel(size_t count, const std::function<void(size_t)>& job);

}  // namespace volmira
