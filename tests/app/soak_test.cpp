// The whole disk on the headless backend for a long run on a fast virtual clock:
// every tune of the playlist to its end and round to entry 0 again, every effect
// many times. Resident memory stays flat after set-up, and neither a show frame nor
// a tune frame touches the heap. The test plays the tune frames itself, between
// turns of the loop, as fast as it can; the audio thread's own run is the storm's.

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <string>

#include "app/application.h"
#include "app/scripted_run.h"
#include "platform/headless/headless_platform.h"
#include "show/visual_show.h"
#include "tests/support/heap_counting.h"
#include "tests/support/sanitizer_build.h"
#include "tests/support/silent_sound_device.h"

namespace volmira {
namespace {

// Anonymous resident memory of this process in kilobytes: the heap and the stacks,
// not the pages of the embedded assets, which the tunes touch as they play.
long anonymous_resident_kb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("RssAnon:", 0) == 0) return std::stol(line.substr(8));
  }
  return -1;
}

// The show as the only part, with its heap allocations counted while it ticks.
class CountingPart : public ShowPart {
 public:
  explicit CountingPart(VisualShow& show) : show_(show) {}
  void tick() override {
    start_heap_counting();
    show_.tick();
    allocations += stop_heap_counting();
  }
  uint64_t allocations = 0;

 private:
  VisualShow& show_;
};

TEST(Soak, ThePlaylistGoesRoundWithFlatMemoryAndNoAllocationInAShowFrame) {
  // 24 ms a turn plays 1.2 tune frames per show frame: the 206779 frames of the
  // playlist take about 172000 show frames. The sanitizer build runs a part of it.
  const uint32_t show_frames = address_sanitized ? 20000 : 200000;
  SilentSoundDevice device;
  HeadlessPlatform platform(device);
  platform.tick_ms = 24;
  Application app(platform);
  app.create_window("Volmira by KVR", 286, 236);
  FrameCountingHost host(app);
  VisualShow show(host, platform.sound());
  CountingPart part(show);
  app.add_part(part);

  std::array<uint32_t, 26> entered{};  // show frames on which each entry began
  std::array<uint32_t, VisualShow::effect_count> effect_starts{};
  int32_t entry = 0;
  uint8_t effect = show.effect_index;
  uint32_t round_trips = 0;
  long settled_kb = 0;
  long highest_kb = 0;
  uint64_t audio_allocations = 0;
  uint64_t tune_frames_due = 0;  // 20 ms each
  while (host.frames() < show_frames) {
    ASSERT_TRUE(app.run_turn());
    for (tune_frames_due += platform.tick_ms; tune_frames_due >= 20; tune_frames_due -= 20) {
      audio_allocations += allocations_in([&] { show.player->play_frame(); });
    }
    if (show.transport->playlist_index != entry) {
      const int32_t next = show.transport->playlist_index;
      ASSERT_EQ(next, (entry + 1) % 26) << "the playlist skipped at show frame " << host.frames();
      if (next == 0) ++round_trips;
      entered[static_cast<size_t>(next)] = host.frames();
      entry = next;
    }
    if (show.effect_index != effect) {
      effect = show.effect_index;
      ++effect_starts[effect];
    }
    // Set-up and the first pass through every buffer are over after a few thousand frames.
    if (host.frames() % 1000 == 0 && host.frames() >= 5000) {
      if (settled_kb == 0) settled_kb = anonymous_resident_kb();
      highest_kb = std::max(highest_kb, anonymous_resident_kb());
    }
  }

  EXPECT_EQ(part.allocations, 0u);
  EXPECT_EQ(audio_allocations, 0u);
  for (uint32_t starts : effect_starts) EXPECT_GE(starts, address_sanitized ? 1u : 15u);
  if (!address_sanitized) {
    EXPECT_EQ(round_trips, 1u) << "the playlist went round " << round_trips << " times";
    for (size_t e = 1; e < entered.size(); ++e) EXPECT_GT(entered[e], 0u) << "entry " << e;
  }
  std::printf("anonymous resident memory: %ld kB after 5000 show frames, at most %ld kB up to %u\n",
              settled_kb, highest_kb, show_frames);
  ASSERT_GT(settled_kb, 0) << "no RssAnon in /proc/self/status";
  EXPECT_LE(highest_kb - settled_kb, 256) << "resident memory grew";
}

}  // namespace
}  // namespace volmira
