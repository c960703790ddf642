// A seek replays the tune up to the frame without sound, so that what sounds from
// there on is, sample for sample, what playing from the start would have given.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "sound/music_player.h"
#include "tests/support/fake_sound_device.h"

namespace volmira {
namespace {

// A busy tune: every frame moves the tones, the noise and the envelope at chip
// times of its own, picked by a fixed pseudo-random sequence, and now and then
// restarts the envelope in another shape; the mixer lets tone and noise through.
class BusyTune : public ChipTune {
 public:
  BusyTune(ChipSetup chip, uint32_t frames) {
    setup = chip;
    frame_count = frames;
  }
  void write_frame(uint32_t frame, ChipBus& bus) override {
    uint32_t seed = frame * 2654435761u + 12345u;
    const auto next = [&seed](uint32_t below) {
      seed = seed * 1103515245u + 12345u;
      return (seed >> 8) % below;
    };
    if (frame == 0) {
      bus.write(0, 7, 0x00);  // tone and noise on every channel
      bus.write(0, 8, 0x10);  // A follows the envelope
      bus.write(0, 9, 12);
      bus.write(0, 10, 9);
    }
    uint32_t cycle = 0;
    for (int write = 0; write < 6; ++write) {
      cycle += next(8000);
      const uint32_t reg = next(14);
      const uint8_t value = reg == 13                           ? static_cast<uint8_t>(next(16))
                            : reg == 6                          ? static_cast<uint8_t>(next(32))
                            : reg == 11                         ? static_cast<uint8_t>(next(40))
                            : reg == 12 || reg == 7 || reg == 8 ? 0
                                                                : static_cast<uint8_t>(next(256));
      if (reg == 7 || reg == 8) continue;
      bus.write(cycle, static_cast<uint8_t>(reg), value);
    }
    bus.write(at_frame_end, 0, static_cast<uint8_t>(20 + frame % 200));
  }
};

ChipSetup setup_of(uint32_t clock, uint32_t frames, uint32_t seconds = 1) {
  ChipSetup setup;
  setup.clock_hz = clock;
  setup.rate = {frames, seconds};
  return setup;
}

std::vector<uint8_t> sound_of(const FakeSoundDevice& device) {
  std::vector<uint8_t> bytes;
  for (const auto& buffer : device.written) bytes.insert(bytes.end(), buffer.begin(), buffer.end());
  return bytes;
}

// The bytes the first `frames` frames of a tune of this setup last.
size_t bytes_before(const ChipSetup& setup, uint32_t frames) {
  FramePace pace;
  pace.start(setup);
  size_t samples = 0;
  for (uint32_t frame = 0; frame < frames; ++frame) {
    pace.begin_frame();
    samples += pace.samples;
    pace.end_frame();
  }
  return 4 * samples;
}

void play_to_end(MusicPlayer& player) {
  while (!player.finished) player.play_frame();
}

struct SeekCase {
  ChipSetup setup;
  uint32_t frame;
};

TEST(TuneSeek, TheSoundAfterASeekIsTheSoundFromThatFrameOfAPlayFromTheStart) {
  constexpr uint32_t frames = 400;
  const ChipSetup disk = setup_of(1774400, 50);
  const ChipSetup spectrum = setup_of(1773450, 3546900, 70908);
  const ChipSetup fast = setup_of(2000000, 200);
  for (const SeekCase c : {SeekCase{disk, 0}, SeekCase{disk, 1}, SeekCase{disk, 2},
                           SeekCase{disk, 257}, SeekCase{disk, frames - 1}, SeekCase{spectrum, 1},
                           SeekCase{spectrum, 193}, SeekCase{fast, 3}, SeekCase{fast, 311}}) {
    SCOPED_TRACE(testing::Message() << c.setup.clock_hz << " Hz, frame " << c.frame);
    BusyTune tune(c.setup, frames);
    FakeSoundDevice whole_device;
    auto whole = std::make_unique<MusicPlayer>(whole_device);
    whole->load_chip_tune(tune);
    play_to_end(*whole);
    const std::vector<uint8_t> from_start = sound_of(whole_device);

    // A player that played another tune first, and some of this one, then seeks.
    FakeSoundDevice seeking_device;
    auto seeking = std::make_unique<MusicPlayer>(seeking_device);
    BusyTune other(setup_of(1000000, 50), 30);
    seeking->load_chip_tune(other);
    play_to_end(*seeking);
    seeking->stop();
    seeking->load_chip_tune(tune);
    for (int played = 0; played < 50; ++played) seeking->play_frame();
    seeking_device.written.clear();
    seeking->seek_to_frame(c.frame);
    EXPECT_EQ(seeking->frame_index, c.frame);
    play_to_end(*seeking);
    const std::vector<uint8_t> after_seek = sound_of(seeking_device);

    const size_t skipped = bytes_before(c.setup, c.frame);
    ASSERT_EQ(after_seek.size() + skipped, from_start.size());
    EXPECT_TRUE(std::equal(after_seek.begin(), after_seek.end(), from_start.begin() + skipped))
        << "the sound after the seek differs";
  }
}

// The disk's own tune through its register planes: the same from a seek.
TEST(TuneSeek, ADiskTuneSoundsFromASeekAsItPlays) {
  FakeSoundDevice whole_device;
  auto whole = std::make_unique<MusicPlayer>(whole_device);
  whole->load_tune(114);
  for (int frame = 0; frame < 700; ++frame) whole->play_frame();
  const std::vector<uint8_t> from_start = sound_of(whole_device);
  FakeSoundDevice seeking_device;
  auto seeking = std::make_unique<MusicPlayer>(seeking_device);
  seeking->load_tune(114);
  seeking->seek_to_frame(500);
  for (int frame = 500; frame < 700; ++frame) seeking->play_frame();
  const std::vector<uint8_t> after_seek = sound_of(seeking_device);
  ASSERT_EQ(after_seek.size(), 200u * 3528);
  EXPECT_TRUE(std::equal(after_seek.begin(), after_seek.end(), from_start.begin() + 500 * 3528));
}

}  // namespace
}  // namespace volmira
