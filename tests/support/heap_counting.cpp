// Counts the heap allocations a thread makes while it has counting switched on.

#include "tests/support/heap_counting.h"

#include <cstdlib>
#include <new>

#include "tests/support/sanitizer_build.h"

// Under a sanitizer its own allocator stays, with a hook that counts; otherwise
// the global allocation functions are replaced by counting ones.
#define VOLMIRA_SANITIZED_HEAP (VOLMIRA_ADDRESS_SANITIZED || VOLMIRA_THREAD_SANITIZED)

namespace {

thread_local bool counting = false;
thread_local uint64_t counted = 0;
thread_local uint64_t counted_bytes = 0;

}  // namespace

#if VOLMIRA_SANITIZED_HEAP

extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*,
                                                                             std::size_t),
                                                         void (*free_hook)(const volatile void*));

namespace {

void count_allocation(const volatile void*, std::size_t size) {
  if (!counting) return;
  ++counted;
  counted_bytes += size;
}
void ignore_release(const volatile void*) {}  // the sanitizer takes both hooks or none

[[maybe_unused]] const int hook_installed =
    __sanitizer_install_malloc_and_free_hooks(count_allocation, ignore_release);

}  // namespace

#else

namespace {

void* allocate(std::size_t size) {
  if (counting) {
    ++counted;
    counted_bytes += size;
  }
  if (void* memory = std::malloc(size ? size : 1)) return memory;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
  return allocate(size);
}
void* operator new[](std::size_t size) {
  return allocate(size);
}
void operator delete(void* memory) noexcept {
  std::free(memory);
}
void operator delete[](void* memory) noexcept {
  std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
  std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
  std::free(memory);
}

#endif

namespace volmira {

void start_heap_counting() {
  counted = 0;
  counted_bytes = 0;
  counting = true;
}

uint64_t heap_bytes_counted() {
  return counted_bytes;
}

uint64_t stop_heap_counting() {
  counting = false;
  return counted;
}

}  // namespace volmira
