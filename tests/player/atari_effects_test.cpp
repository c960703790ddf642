// The Atari effects of YM files, written here: each effect's register writes at the
// times its timer names, and a SID voice's square and a digidrum's samples in the
// sound itself.

#include "player/atari_effects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "player/recorded_tune.h"
#include "player/ym_tune.h"
#include "sound/music_player.h"
#include "tests/support/fake_sound_device.h"
#include "tests/support/heap_counting.h"
#include "tests/support/silent_sound_device.h"
#include "tests/support/ym_bytes.h"

namespace volmira {
namespace {

// At this clock one MFP tick is one chip cycle, so the timers' times are exact.
constexpr uint32_t mfp_clock = 2457600;
constexpr uint32_t frame_cycles = mfp_clock / 50;

struct Write {
  uint32_t cycle;
  uint8_t reg, value;
  bool operator==(const Write&) const = default;
};

struct RecordingBus final : ChipBus {
  std::vector<Write> writes;
  void write(uint32_t cycle, uint8_t reg, uint8_t value) override {
    writes.push_back({cycle, reg, value});
  }
};

// A quiet frame: tones and noise off, the envelope left alone.
YmFrame quiet_frame() {
  YmFrame frame{};
  frame[7] = 0x3f;
  frame[13] = 255;
  return frame;
}

RecordedTune tune_of(YmFile ym) {
  ym.clock = mfp_clock;
  const std::vector<uint8_t> file = ym_bytes(ym);
  TuneRecording recording;
  const char* problem = read_ym(file.data(), file.size(), recording);
  EXPECT_EQ(problem, nullptr) << problem;
  return RecordedTune(std::move(recording));
}

// Every frame's writes, the frame's own (at its end) left out.
std::vector<std::vector<Write>> effect_writes(RecordedTune& tune) {
  std::vector<std::vector<Write>> frames;
  for (uint32_t frame = 0; frame < tune.frame_count; ++frame) {
    RecordingBus bus;
    tune.write_frame(frame, bus);
    std::vector<Write> effects;
    for (const Write& w : bus.writes) {
      if (w.cycle != at_frame_end) effects.push_back(w);
    }
    frames.push_back(effects);
  }
  return frames;
}

// YM6, first effect: kind SID (bits 7-6 00), voice B (bits 5-4 10) in register 1,
// prescaler 4 in register 6's bits 7-5, count 100 in register 14: a tick every 400
// cycles, the volume of B (12) off and on.
YmFile sid_on_b(size_t frames) {
  YmFile ym;
  ym.magic = "YM6!";
  YmFrame frame = quiet_frame();
  frame[1] = 0x20;
  frame[6] = 1 << 5;
  frame[9] = 12;
  frame[14] = 100;
  ym.frames.assign(frames, frame);
  return ym;
}

TEST(AtariEffects, ASidVoiceTurnsItsVoiceOffAndOnAtItsTimersTicks) {
  RecordedTune tune = tune_of(sid_on_b(3));
  const auto frames = effect_writes(tune);
  EXPECT_TRUE(frames[0].empty()) << "frame 0's effect sounds with its values, in frame 1";
  std::vector<Write> expected;
  for (uint32_t k = 1; 400 * k < frame_cycles; ++k) {
    expected.push_back({400 * k, 9, static_cast<uint8_t>(k % 2 ? 0 : 12)});
  }
  EXPECT_EQ(frames[1], expected);
  // The timer runs on into the next frame: 123 × 400 lies 48 cycles past its start.
  ASSERT_FALSE(frames[2].empty());
  EXPECT_EQ(frames[2][0], (Write{48, 9, 0}));
}

// The square in the sound: B sits mostly right (pan 255 on the right), its volume 12
// gives 3191 there; between two ticks, away from their band-limited edges, the right
// samples of frame 1 are exactly 3191 or 0, and the square's period is 800 cycles.
TEST(AtariEffects, ASidVoiceSquareSoundsSampleForSample) {
  RecordedTune tune = tune_of(sid_on_b(2));
  FakeSoundDevice device;
  auto player = std::make_unique<MusicPlayer>(device);
  player->load_chip_tune(tune);
  while (!player->finished) player->play_frame();
  ASSERT_EQ(device.written.size(), 2u);
  const std::vector<uint8_t>& frame = device.written[1];
  ASSERT_EQ(frame.size(), 4u * 882);
  size_t checked = 0;
  for (size_t n = 2; n < 880; ++n) {
    const double at = static_cast<double>(n) * mfp_clock / 44100;  // cycles into the frame
    const double since_tick = at - 400 * static_cast<int>(at / 400);
    const double cycles_per_sample = double(mfp_clock) / 44100;
    if (since_tick < 2 * cycles_per_sample || 400 - since_tick < cycles_per_sample) continue;
    const bool on = static_cast<int>(at / 400) % 2 == 0;
    const uint16_t right = static_cast<uint16_t>(frame[4 * n + 2] | frame[4 * n + 3] << 8);
    ASSERT_EQ(right, on ? 3191 : 0) << "sample " << n;
    ++checked;
  }
  EXPECT_GT(checked, 300u);
}

// YM6, second effect: kind digidrum (01) on voice A (01) in register 3, prescaler 16
// in register 8 with the drum's number 0 below it, count 10 in register 15: one
// 4-bit sample every 160 cycles on A's volume, from the frame's start, to its end.
TEST(AtariEffects, ADigidrumPlaysItsSamplesOnItsVoicesVolume) {
  YmFile ym;
  ym.magic = "YM6!";
  ym.digidrums = {{15, 0, 9, 3, 0x17}};
  ym.drum_attributes = 4;
  YmFrame start = quiet_frame();
  start[3] = 0x50;
  start[8] = 3 << 5;
  start[15] = 10;
  YmFrame after = quiet_frame();
  after[8] = 6;
  ym.frames = {start, after, after};
  RecordedTune tune = tune_of(ym);
  const auto frames = effect_writes(tune);
  EXPECT_EQ(frames[1],
            (std::vector<Write>{{0, 8, 15}, {160, 8, 0}, {320, 8, 9}, {480, 8, 3}, {640, 8, 7}}));
  EXPECT_TRUE(frames[2].empty()) << "the drum ended";
  // The frame that starts the drum holds its number, not a volume, in register 8.
  RecordingBus bus;
  tune.write_frame(0, bus);
  for (const Write& w : bus.writes) EXPECT_NE(w.reg, 8) << "frame 0 wrote register 8";
}

// A drum longer than a frame owns its voice's volume until it ends; 8-bit samples
// take the volume of the nearest level.
TEST(AtariEffects, ADigidrumOverFramesKeepsItsVoiceAndEightBitSamplesTakeTheNearestVolume) {
  YmFile ym;
  ym.magic = "YM5!";
  ym.digidrums = {std::vector<uint8_t>(400, 255)};
  ym.digidrums[0][0] = 0;
  YmFrame start = quiet_frame();
  start[3] = 0x30;    // YM5: a digidrum on voice C
  start[8] = 1 << 5;  // prescaler 4
  start[10] = 0;      // drum 0
  start[15] = 100;    // a sample every 400 cycles: 123 a frame, 400 in all
  YmFrame after = quiet_frame();
  after[10] = 5;
  ym.frames = {start, after, after, after, after};
  RecordedTune tune = tune_of(ym);
  const auto frames = effect_writes(tune);
  ASSERT_EQ(frames[1].size(), 123u);
  EXPECT_EQ(frames[1][0], (Write{0, 10, 0}));
  EXPECT_EQ(frames[1][1], (Write{400, 10, 15}));
  for (uint32_t frame = 1; frame < 5; ++frame) {
    RecordingBus bus;
    tune.write_frame(frame, bus);
    bool wrote_volume = false;
    for (const Write& w : bus.writes) wrote_volume |= w.cycle == at_frame_end && w.reg == 10;
    EXPECT_EQ(wrote_volume, frame == 4) << "frame " << frame;
  }
}

// A sync-buzzer writes its voice's envelope shape at each tick; a sinus-SID steps
// its voice's volume through a sine of its top volume.
TEST(AtariEffects, ASyncBuzzerRestartsTheEnvelopeAndASinusSidStepsThroughASine) {
  YmFile ym;
  ym.magic = "YM6!";
  YmFrame frame = quiet_frame();
  frame[1] = 0xf0;      // first effect: buzzer (11) on voice C (11)
  frame[6] = 1 << 5;    // prescaler 4
  frame[14] = 250;      // every 1000 cycles
  frame[10] = 0x1e;     // C follows the envelope, shape 14
  frame[3] = 0x90;      // second effect: sinus-SID (10) on voice A (01)
  frame[8] = 0x40 | 8;  // prescaler 10, top volume 8
  frame[15] = 100;      // every 1000 cycles
  ym.frames = {frame, frame};
  RecordedTune tune = tune_of(ym);
  const auto frames = effect_writes(tune);
  const uint8_t sine[8] = {4, 7, 8, 7, 4, 1, 0, 1};
  std::vector<Write> expected;
  for (uint32_t k = 1; 1000 * k < frame_cycles; ++k) {
    expected.push_back({1000 * k, 13, 14});
    expected.push_back({1000 * k, 8, sine[k % 8]});
  }
  EXPECT_EQ(frames[1], expected);
}

// A timer faster than 50 kHz is slowed to it: 50 MFP ticks, here 50 cycles; the one
// just slower keeps its rate.
TEST(AtariEffects, ATimerFasterThanFiftyKilohertzIsSlowedToIt) {
  for (const uint8_t count : {1, 12, 13}) {  // 4, 48 and 52 MFP ticks
    SCOPED_TRACE(+count);
    YmFile ym = sid_on_b(2);
    ym.frames[0][14] = count;
    RecordedTune tune = tune_of(ym);
    const auto frames = effect_writes(tune);
    const uint32_t spacing = std::max(50u, 4u * count);
    ASSERT_EQ(frames[1].size(), (frame_cycles - 1) / spacing);
    EXPECT_EQ(frames[1][0].cycle, spacing);
  }
}

// On the audio thread a tune with effects, at a frame rate that shares the output's
// buffers, allocates nothing either.
TEST(AtariEffects, PlayingEffectsAllocatesNothing) {
  YmFile ym = sid_on_b(12);
  ym.rate = 200;
  ym.digidrums = {std::vector<uint8_t>(3000, 9)};
  ym.drum_attributes = 4;
  for (YmFrame& frame : ym.frames) {
    frame[3] = 0x70;  // a digidrum on voice C
    frame[8] = 1 << 5;
    frame[15] = 30;
  }
  RecordedTune tune = tune_of(ym);
  SilentSoundDevice device;
  auto player = std::make_unique<MusicPlayer>(device);
  player->load_chip_tune(tune);
  EXPECT_EQ(allocations_in([&] {
              for (int attempt = 0; attempt < 13; ++attempt) player->play_frame();
            }),
            0u);
  EXPECT_TRUE(player->finished);
  EXPECT_EQ(device.writes, 3);
}

// The YM file written of a recording keeps its effects: the coding (YM5 stays YM5),
// the timer counts, and the digidrums, as 4-bit samples (128 of 255 is nearest to
// volume 13).
TEST(AtariEffects, TheYmFileWrittenOfARecordingKeepsItsEffects) {
  for (const char* magic : {"YM5!", "YM6!"}) {
    SCOPED_TRACE(magic);
    YmFile ym = sid_on_b(3);
    ym.magic = magic;
    ym.digidrums = {{0, 128, 255}};
    ym.frames[1][15] = 7;
    const std::vector<uint8_t> file = ym_bytes(ym);
    TuneRecording read;
    ASSERT_EQ(read_ym(file.data(), file.size(), read), nullptr);
    const std::vector<uint8_t> written = ym_file(read, "");
    EXPECT_EQ(std::string(written.begin(), written.begin() + 4), magic);
    TuneRecording back;
    ASSERT_EQ(read_ym(written.data(), written.size(), back), nullptr);
    EXPECT_EQ(back.effects.coding, read.effects.coding);
    EXPECT_EQ(back.effects.timer_counts, read.effects.timer_counts);
    EXPECT_EQ(back.effects.digidrums, (std::vector<std::vector<uint8_t>>{{0, 13, 15}}));
    EXPECT_EQ(back.planes, read.planes);
  }
}

}  // namespace
}  // namespace volmira
