// The audio thread's frame, from play_frame through submit_frame, must not touch
// the heap.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "sound/music_player.h"
#include "tests/support/heap_counting.h"
#include "tests/support/silent_sound_device.h"
#include "tests/support/tune_bytes.h"

namespace volmira {
namespace {

TEST(AudioPath, AFrameAllocatesNothing) {
  SilentSoundDevice device;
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
            0u);
  EXPECT_EQ(device.writes, 8);
  EXPECT_TRUE(player->finished);
  player->stop();
  EXPECT_EQ(allocations_in([&] { player->play_frame(); }), 0u);

  // The counting itself works: a vector allocates.
  EXPECT_EQ(allocations_in([] { std::vector<int> v(3); }), 1u);
}

}  // namespace
}  // namespace volmira
