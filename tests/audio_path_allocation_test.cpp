// The audio thread's frame, from play_frame through submit_frame, must not touch
// the heap. Allocations are counted on a thread while it has counting switched on.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "sound/music_player.h"
#include "tests/tune_bytes.h"

// Under a sanitizer its own allocator stays, with a hook that counts; otherwise
// the global allocation functions are replaced by counting ones.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VOLMIRA_SANITIZED_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define VOLMIRA_SANITIZED_HEAP 1
#endif
#endif

namespace {

thread_local bool counting = false;
thread_local int counted = 0;

}  // namespace

#ifdef VOLMIRA_SANITIZED_HEAP

extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*,
                                                                             std::size_t),
                                                         void (*free_hook)(const volatile void*));

namespace {

void count_allocation(const volatile void*, std::size_t) {
  if (counting) ++counted;
}
void ignore_release(const volatile void*) {}  // the sanitizer takes both hooks or none

[[maybe_unused]] const int hook_installed =
    __sanitizer_install_malloc_and_free_hooks(count_allocation, ignore_release);

}  // namespace

#else

namespace {

void* allocate(std::size_t size) {
  if (counting) ++counted;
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
namespace {

// A sound device that plays every buffer at once and keeps nothing, so that
// whatever is allocated during a frame is the player's doing.
class SilentDevice : public SoundDevice {
 public:
  bool open_output() override { return true; }
  int prepare(SoundBuffer&) override { return 0; }
  int writes = 0;

  int write(SoundBuffer& buffer) override {
    ++writes;
    buffer.done = true;
    return 0;
  }
  int unprepare(SoundBuffer&) override { return 0; }
  void start_thread(void (*)(void*), void*) override {}
  void sleep_ms(uint32_t) override {}
  [[noreturn]] void fail(const char*, const char*) override { std::abort(); }
};

int allocations_in(const auto& work) {
  counted = 0;
  counting = true;
  work();
  counting = false;
  return counted;
}

TEST(AudioPath, AFrameAllocatesNothing) {
  SilentDevice device;
  auto player = std::make_unique<MusicPlayer>(device);
  TuneFrame busy{};
  busy[0] = 3;     // tone A every 3 ticks
  busy[6] = 1;     // noise every 2 ticks
  busy[7] = 0x30;  // tones on, noise on A, B and C off
  busy[8] = 0x10;  // A follows the envelope
  busy[9] = 15;
  busy[11] = 2;
  busy[13] = 10;  // a triangle envelope, restarted every frame
  const auto tune = tune_bytes("Title", "Credit", repeated(busy, 8));
  player->load_tune_data(tune.data());

  // Eight frames, then the attempt that finds the tune finished, then a stopped one.
  EXPECT_EQ(allocations_in([&] {
              for (int attempt = 0; attempt < 9; ++attempt) player->play_frame();
            }),
            0);
  EXPECT_EQ(device.writes, 8);
  EXPECT_TRUE(player->finished);
  player->stop();
  EXPECT_EQ(allocations_in([&] { player->play_frame(); }), 0);

  // The counting itself works: a vector allocates.
  EXPECT_EQ(allocations_in([] { std::vector<int> v(3); }), 1);
}

}  // namespace
}  // namespace volmira
