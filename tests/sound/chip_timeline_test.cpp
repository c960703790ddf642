// Tunes of any clock and frame rate through the player: frames last 1 / rate s
// exactly, tones sound at clock / (16 × period), writes land at the chip time they
// name, and the stereo layout and volume table are the tune's.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "sound/music_player.h"
#include "tests/support/fake_sound_device.h"

namespace volmira {
namespace {

struct TimedWrite {
  uint32_t frame, cycle;
  uint8_t reg, value;
};

// A tune of `frames` frames that writes what it is given, when it is given.
class ScriptedTune : public ChipTune {
 public:
  ScriptedTune(ChipSetup chip, uint32_t frames, std::vector<TimedWrite> writes)
      : writes_(std::move(writes)) {
    setup = chip;
    frame_count = frames;
  }
  void write_frame(uint32_t frame, ChipBus& bus) override {
    for (const TimedWrite& w : writes_) {
      if (w.frame == frame) bus.write(w.cycle, w.reg, w.value);
    }
  }

 private:
  std::vector<TimedWrite> writes_;
};

ChipSetup setup_of(uint32_t clock, uint32_t rate) {
  ChipSetup setup;
  setup.clock_hz = clock;
  setup.rate = {rate, 1};
  return setup;
}

// The left samples of everything the device received.
std::vector<uint16_t> left_samples(const FakeSoundDevice& device) {
  std::vector<uint16_t> left;
  for (const auto& buffer : device.written) {
    for (size_t at = 0; at + 4 <= buffer.size(); at += 4) {
      left.push_back(static_cast<uint16_t>(buffer[at] | buffer[at + 1] << 8));
    }
  }
  return left;
}

struct ChipTimeline : testing::Test {
  FakeSoundDevice device;
  std::unique_ptr<MusicPlayer> player = std::make_unique<MusicPlayer>(device);

  void play_whole(ChipTune& tune) {
    player->load_chip_tune(tune);
    while (!player->finished) player->play_frame();
  }
};

// N frames at R Hz last N / R s: 44100 × N / R samples, however 44100 divides by R.
TEST_F(ChipTimeline, ATuneOfNFramesAtRHzLastsNOverRSeconds) {
  for (const uint32_t rate : {50u, 60u, 56u, 200u, 48u, 10u, 1000u}) {
    SCOPED_TRACE(rate);
    device.written.clear();
    ScriptedTune tune(setup_of(2000000, rate), 3 * rate, {});
    play_whole(tune);
    size_t bytes = 0;
    for (const auto& buffer : device.written) bytes += buffer.size();
    EXPECT_EQ(bytes, 4u * 3 * 44100);
  }
}

// Frames faster than 50 Hz share a buffer of at least 20 ms, so the device is
// never given less; the last buffer holds what is left at the tune's end.
TEST_F(ChipTimeline, FastFramesShareTwentyMillisecondBuffers) {
  ScriptedTune fast(setup_of(2000000, 200), 9, {});
  play_whole(fast);
  ASSERT_EQ(device.written.size(), 3u);
  EXPECT_EQ(device.written[0].size(), 4u * 882);  // 220, 221, 220, 221 samples
  EXPECT_EQ(device.written[1].size(), 4u * 882);
  EXPECT_EQ(device.written[2].size(), 4u * 220);
  device.written.clear();
  ScriptedTune sixty(setup_of(2000000, 60), 3, {});
  play_whole(sixty);
  ASSERT_EQ(device.written.size(), 2u);
  EXPECT_EQ(device.written[0].size(), 4u * 2 * 735);
  EXPECT_EQ(device.written[1].size(), 4u * 735);
}

// Rising edges of the left channel's square wave, counted where it crosses half
// its height.
size_t rising_edges(const std::vector<uint16_t>& left, size_t from, size_t to) {
  size_t edges = 0;
  for (size_t i = from + 1; i < to; ++i) edges += left[i - 1] < 4000 && left[i] >= 4000 ? 1 : 0;
  return edges;
}

// A tone of period p sounds clock / (16 × p) Hz at every clock, the periods as
// written: over 4 s a 1 MHz chip's period 125 gives 2000 periods, 2 MHz's gives 4000.
TEST_F(ChipTimeline, AToneSoundsAtTheClockOverSixteenTimesItsPeriod) {
  struct Case {
    uint32_t clock, period, rate;
  };
  for (const Case c : {Case{1000000, 125, 50}, Case{2000000, 125, 60}, Case{1773400, 443, 50},
                       Case{1000000, 4000, 50}}) {
    SCOPED_TRACE(testing::Message() << c.clock << " Hz, period " << c.period);
    device.written.clear();
    const uint32_t frames = 5 * c.rate;
    ScriptedTune tune(setup_of(c.clock, c.rate), frames,
                      {{0, 0, 0, static_cast<uint8_t>(c.period & 0xff)},
                       {0, 0, 1, static_cast<uint8_t>(c.period >> 8)},
                       {0, 0, 7, 0x3e},
                       {0, 0, 8, 15}});
    play_whole(tune);
    const std::vector<uint16_t> left = left_samples(device);
    ASSERT_EQ(left.size(), 5u * 44100);
    const double hz = double(c.clock) / (16.0 * c.period);
    const double edges = static_cast<double>(rising_edges(left, 44100, 5 * 44100));
    EXPECT_NEAR(edges, 4 * hz, 1.0);
  }
}

// A write at a chip cycle within a frame is heard from that time on: at 1 MHz and
// 50 Hz, cycle 10000 is half way through the frame's 882 samples.
TEST_F(ChipTimeline, AWriteWithinAFrameIsHeardFromItsTime) {
  ScriptedTune tune(setup_of(1000000, 50), 2, {{0, 0, 7, 0x3f}, {1, 10000, 8, 15}});
  play_whole(tune);
  const std::vector<uint16_t> left = left_samples(device);
  ASSERT_EQ(left.size(), 2u * 882);
  for (size_t i = 882 + 1; i < 882 + 440; ++i) ASSERT_EQ(left[i], 0) << i;
  EXPECT_GT(left[882 + 441], 0);
  EXPECT_LT(left[882 + 441], 8000);
  for (size_t i = 882 + 443; i < 2 * 882; ++i) ASSERT_EQ(left[i], 8000) << i;
}

// The layout places the channels: ABC puts B in the centre and C on the right;
// mono puts every channel on both sides even when stereo is chosen.
TEST_F(ChipTimeline, TheTunesLayoutPlacesTheChannels) {
  ChipSetup abc = setup_of(2000000, 50);
  abc.layout = StereoLayout::abc;
  ScriptedTune tune(abc, 1, {});
  player->load_chip_tune(tune);
  const auto& t = player->level_tables;
  EXPECT_EQ(t[0][31], 8000);  // A left
  EXPECT_EQ(t[1][31], 2666);
  EXPECT_EQ(t[2][31], 5333);  // B centre
  EXPECT_EQ(t[3][31], 5333);
  EXPECT_EQ(t[4][31], 2666);  // C right
  EXPECT_EQ(t[5][31], 8000);
  ChipSetup mono = abc;
  mono.layout = StereoLayout::mono;
  ScriptedTune mono_tune(mono, 1, {});
  player->load_chip_tune(mono_tune);
  for (int table = 0; table < 6; ++table) EXPECT_EQ(t[table][31], 8000) << table;
  // The disk's own tunes bring back its tables.
  FakeSoundDevice fresh_device;
  const auto fresh = std::make_unique<MusicPlayer>(fresh_device);
  ScriptedTune disk(setup_of(1774400, 50), 1, {});
  player->load_chip_tune(disk);
  EXPECT_EQ(std::memcmp(player->level_tables, fresh->level_tables, sizeof fresh->level_tables), 0);
}

// The AY's 16 levels: envelope steps 2v and 2v + 1 and fixed volume v share level v.
TEST_F(ChipTimeline, TheAyVolumesGiveSixteenLevels) {
  ChipSetup ay = setup_of(1773400, 50);
  ay.volumes = ChipVolumes::ay;
  ScriptedTune tune(ay, 1, {});
  player->load_chip_tune(tune);
  const auto& a_left = player->level_tables[0];
  EXPECT_EQ(a_left[0], 0);
  EXPECT_EQ(a_left[1], 0);
  EXPECT_EQ(a_left[31], 8000);
  EXPECT_EQ(a_left[30], 8000);
  EXPECT_EQ(a_left[29], 55195 * 8000 / 65535);
  EXPECT_EQ(a_left[28], a_left[29]);
  EXPECT_EQ(a_left[3], 836 * 8000 / 65535);
}

}  // namespace
}  // namespace volmira
