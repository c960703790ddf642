/*
 * Drives a MusicPlayer's sound chip over a fake device and checks its registers, generators, mixer
 * and the level changes it hands to the synthesiser. Time enters through `now`, which the chip
 * turns into a target tick and runs up to. The helpers therefore pick the time of the tick already
 * reached, to write a register with nothing running, or of a later tick, to run an exact count.
 * Counters, outputs and levels carry over from frame to frame, which is why several tests zero a
 * counter or force an output before they measure.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "sound/music_player.h"
#include "sound/noise_register.h"
#include "tests/support/fake_sound_device.h"

namespace volmira {
namespace {

// Ticks in one tune frame: the frame's end time 71680 gives 71680 * 4055 >> 16 = 4435.
constexpr uint32_t frame_ticks = 4435;
// Flip-flop outputs and off switches are whole-word masks, either 0 or this, rather than 0 and 1.
constexpr uint32_t all_ones = 0xffffffffu;

// The smallest time whose target tick is `tick`.
uint32_t time_of_tick(uint32_t tick) {
  // Rounds tick * 65536 / 4055 up, the inverse of the chip's now * 4055 >> 16. Tick 1 gives 69590
  // / 4055 = 17; rounding down would give 16, which still maps to tick 0.
  return static_cast<uint32_t>((uint64_t{tick} * 65536 + 4054) / 4055);
}

// Starts a tune frame the way the frame player does.
void begin_frame(MusicPlayer& chip) {
  // Only the frame's own state is cleared. Levels, counters and generator outputs stay, so a sound
  // runs on across the frame boundary.
  std::fill(std::begin(chip.frame_buffer), std::end(chip.frame_buffer), 0u);
  chip.ticks_done = 0;
  chip.position = 0;
  chip.next_left = chip.next_right = chip.open_left = chip.open_right = 0;
}

// Writes a register at the tick already reached, so that no tick runs.
void write_without_ticks(MusicPlayer& chip, uint8_t reg, uint8_t value) {
  // write_register advances the chip to `now` as well as storing the value. With the target equal
  // to ticks_done there is nothing to run, so the value first counts in the next advance.
  chip.now = time_of_tick(chip.ticks_done);
  chip.write_register(reg, value);
}

// Runs `count` more ticks in one advance, starting a new frame when this one is full.
void advance_by(MusicPlayer& chip, uint32_t count) {
  // Ticks left in the old frame are dropped, not run, so `count` is always run in one piece and
  // must not exceed 4435. A newly built chip has already used up its frame, so the first advance
  // of a test starts a new one.
  if (chip.ticks_done + count > frame_ticks) begin_frame(chip);
  const uint32_t target = chip.ticks_done + count;
  chip.now = time_of_tick(target);
  chip.advance_chip();
  // A failed ASSERT leaves only this helper; the calling test carries on.
  ASSERT_EQ(chip.ticks_done, target);
}

class SoundChipTest : public ::testing::Test {
 protected:
  // Must stay ahead of `chip`: members are built in this order, and the player's constructor
  // already needs the device.
  FakeSoundDevice device;
  std::unique_ptr<MusicPlayer> chip = std::make_unique<MusicPlayer>(device);

  void start_frame() { begin_frame(*chip); }
  void set(uint8_t reg, uint8_t value) { write_without_ticks(*chip, reg, value); }
  void run_ticks(uint32_t count) { advance_by(*chip, count); }
  uint8_t stored(int reg) const { return chip->registers[reg].load(); }
};

TEST(TimeOfTick, MapsBackToTheTick) {
  // Checks both sides of the rounding: the time reaches its tick and one unit less does not. For
  // tick 1, 17 * 4055 = 68935 gives 1 and 16 * 4055 = 64880 gives 0. Tick 0 has no earlier time,
  // as 0 - 1 would wrap.
  for (uint32_t tick = 0; tick <= frame_ticks; ++tick) {
    ASSERT_EQ((time_of_tick(tick) * 4055u) >> 16, tick);
    if (tick > 0) {
      ASSERT_LT(((time_of_tick(tick) - 1) * 4055u) >> 16, tick);
    }
  }
}

TEST_F(SoundChipTest, ConstructionLeavesTheChipWrittenBackAndRunForAFrame) {
  EXPECT_EQ(chip->tick_factor, 4055u);
  EXPECT_EQ(chip->position_factor, 208518u);
  EXPECT_EQ(chip->now, 71680u);
  EXPECT_EQ(chip->ticks_done, frame_ticks);
  for (int reg = 0; reg < MusicPlayer::register_count; ++reg) EXPECT_EQ(stored(reg), 0) << reg;
  // At period 0 the envelope steps on every tick, so shape 0 would have sunk to 0 within the
  // frame. Position 31 shows that the restart comes after the ticks.
  EXPECT_EQ(chip->envelope_pos, 31);
  EXPECT_EQ(chip->envelope_step, -1);
  EXPECT_EQ(chip->envelope_count, 0u);
  uint32_t shift = noise_seed;
  // The noise period is 0 too, so the register takes one step on each of the 4435 ticks.
  for (uint32_t step = 0; step < frame_ticks; ++step) shift = next_noise_shift(shift);
  EXPECT_EQ(chip->noise_shift, shift);
  EXPECT_EQ(chip->noise_out, noise_output(shift));
  for (int channel = 0; channel < 3; ++channel) {
    EXPECT_EQ(chip->tone_out[channel], all_ones);  // 4435 flips at period 0
    EXPECT_EQ(chip->tone_period[channel], 0u);
    EXPECT_EQ(chip->tone_off[channel], 0u);
    EXPECT_EQ(chip->noise_off[channel], 0u);
  }
  // Every level stayed 0, so nothing reached the synthesiser.
  EXPECT_EQ(chip->level_left, 0);
  EXPECT_EQ(chip->level_right, 0);
  EXPECT_EQ(chip->position, 0u);
}

TEST(MusicPlayerConstruction, FailsWhenTheSoundDeviceDoesNotOpen) {
  FakeSoundDevice device;
  device.open_result = false;
  // The device is opened during construction, and its exception passes out of the constructor, so
  // no player exists without an open device.
  EXPECT_THROW(std::make_unique<MusicPlayer>(device), FakeSoundDevice::Failure);
}

TEST_F(SoundChipTest, WritesKeepOnlyEachRegistersBits) {
  struct Case {
    uint8_t reg, value, kept;
  };
  // Mixed bit patterns tell masking from clamping: 0xE7 in register 9 keeps its low five bits,
  // 0x07, where a clamp would give 0x1F.
  const Case cases[] = {
      {0, 0xFF, 0xFF},  {1, 0xFF, 0x0F},  {2, 0xA5, 0xA5},  {3, 0xA5, 0x05},  {4, 0xFF, 0xFF},
      {5, 0xFF, 0x0F},  {6, 0xFF, 0x1F},  {7, 0xFF, 0xFF},  {8, 0xFF, 0x1F},  {9, 0xE7, 0x07},
      {10, 0xFF, 0x1F}, {11, 0xFF, 0xFF}, {12, 0xFF, 0xFF}, {13, 0xFF, 0x0F}, {13, 0x3A, 0x0A},
  };
  for (const Case& c : cases) {
    set(c.reg, c.value);
    EXPECT_EQ(stored(c.reg), c.kept) << "register " << int{c.reg} << " value " << int{c.value};
  }
}

TEST_F(SoundChipTest, WritesRecomputeTheDerivedPeriodsAndSwitches) {
  set(0, 0x34);
  set(1, 0xF2);
  set(2, 0xFF);
  set(3, 0x0F);
  set(5, 0x01);
  set(6, 0x3F);
  set(11, 0xEF);
  set(12, 0xBE);
  set(7, 0xED);  // bits 0, 2, 3, 5, 6, 7: tone A and C off, noise A and C off
  // The odd register supplies the high bits after masking: 0xF2 keeps 0x02, and 0x02 << 8 | 0x34
  // is 0x234. Channel C's low byte was never set here, so its period is 1 << 8 = 256.
  EXPECT_EQ(chip->tone_period[0], 0x234u);
  EXPECT_EQ(chip->tone_period[1], 4095u);
  EXPECT_EQ(chip->tone_period[2], 256u);
  // The stored 0x3F is cut to 31, and the period is kept doubled, in ticks.
  EXPECT_EQ(chip->noise_period, 62u);
  EXPECT_EQ(chip->envelope_period, 0xBEEFu);
  const uint32_t expected_tone_off[3] = {all_ones, 0, all_ones};
  const uint32_t expected_noise_off[3] = {all_ones, 0, all_ones};
  for (int channel = 0; channel < 3; ++channel) {
    EXPECT_EQ(chip->tone_off[channel], expected_tone_off[channel]) << channel;
    EXPECT_EQ(chip->noise_off[channel], expected_noise_off[channel]) << channel;
  }
  set(7, 0xC0);  // bits 6 and 7 switch nothing
  for (int channel = 0; channel < 3; ++channel) {
    EXPECT_EQ(chip->tone_off[channel], 0u);
    EXPECT_EQ(chip->noise_off[channel], 0u);
  }
}

TEST_F(SoundChipTest, ToneFlipFlopsChangeEveryPeriodWithZeroLikeOne) {
  struct Case {
    uint8_t period;
    uint32_t interval;
  };
  for (const Case& c : {Case{0, 1}, Case{1, 1}, Case{2, 2}, Case{5, 5}}) {
    SCOPED_TRACE(int{c.period});
    for (int channel = 0; channel < 3; ++channel) {
      set(2 * channel, c.period);
      // A count left from earlier ticks would bring the first flip forward. Equal periods and
      // counts also keep the three channels in step, which the loop below relies on.
      chip->tone_count[channel] = 0;
    }
    for (uint32_t tick = 1; tick <= 4 * c.interval; ++tick) {
      const uint32_t before = chip->tone_out[0];
      run_ticks(1);
      const bool flipped = chip->tone_out[0] != before;
      ASSERT_EQ(flipped, tick % c.interval == 0) << "tick " << tick;
      ASSERT_EQ(chip->tone_out[1], chip->tone_out[0]);
      ASSERT_EQ(chip->tone_out[2], chip->tone_out[0]);
    }
  }
}

TEST_F(SoundChipTest, LoweringAPeriodBelowTheCounterFiresOnTheNextTick) {
  set(0, 100);
  // The count reaches 50 under period 100, then the period drops to 10. The chip must compare with
  // "at least": a test for equality would miss 10 and leave the count climbing.
  chip->tone_count[0] = 0;
  run_ticks(50);
  const uint32_t before = chip->tone_out[0];
  set(0, 10);
  run_ticks(1);
  EXPECT_NE(chip->tone_out[0], before);
  EXPECT_EQ(chip->tone_count[0], 0u);
}

TEST_F(SoundChipTest, NoiseStepsEveryTwoTicksPerPeriodUnitAndEveryTickAtZero) {
  struct Case {
    uint8_t period;
    uint32_t interval;
  };
  for (const Case& c : {Case{0, 1}, Case{1, 2}, Case{3, 6}}) {
    SCOPED_TRACE(int{c.period});
    set(6, c.period);
    // Starts the count at a known phase, so that steps fall on exact multiples of the interval:
    // period 3 steps at ticks 6, 12, 18 and 24.
    chip->noise_count = 0;
    for (uint32_t tick = 1; tick <= 4 * c.interval; ++tick) {
      const uint32_t before = chip->noise_shift;
      run_ticks(1);
      ASSERT_EQ(chip->noise_shift != before, tick % c.interval == 0) << "tick " << tick;
      ASSERT_EQ(chip->noise_out, noise_output(chip->noise_shift));
    }
  }
}

TEST(NoiseRegister, FromTheSeedGivesSixteenOnesThenAZero) {
  uint32_t shift = noise_seed;
  for (int step = 1; step <= 16; ++step) {
    shift = next_noise_shift(shift);
    EXPECT_EQ(noise_output(shift), all_ones) << "step " << step;
  }
  shift = next_noise_shift(shift);
  EXPECT_EQ(noise_output(shift), 0u);
}

TEST(NoiseRegister, RepeatsAfter131071StepsWithoutReachingAllOnes) {
  // The register's state is 17 bits wide. Leaving out all ones, 2^17 - 1 = 131071 states remain,
  // which is the cycle length expected below.
  constexpr uint32_t state_mask = 0x1ffff;
  uint32_t shift = noise_seed;
  uint32_t steps = 0;
  do {
    shift = next_noise_shift(shift);
    ++steps;
    // The step limit ends the loop at 131072 if the seed never comes round again, so a broken
    // register fails the count instead of hanging.
    ASSERT_NE(shift & state_mask, state_mask) << "step " << steps;
  } while ((shift & state_mask) != noise_seed && steps <= state_mask);
  EXPECT_EQ(steps, 131071u);
}

std::vector<int32_t> ramp_down() {
  std::vector<int32_t> values;
  for (int32_t v = 31; v >= 0; --v) values.push_back(v);
  return values;
}
std::vector<int32_t> ramp_up() {
  std::vector<int32_t> values;
  for (int32_t v = 0; v <= 31; ++v) values.push_back(v);
  return values;
}
// As long as one ramp, so that any four parts joined make 128 steps.
std::vector<int32_t> held(int32_t value) {
  return std::vector<int32_t>(32, value);
}
std::vector<int32_t> joined(std::initializer_list<std::vector<int32_t>> parts) {
  std::vector<int32_t> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST_F(SoundChipTest, EnvelopeShapesFollowTheirSequences) {
  struct Case {
    std::vector<uint8_t> shapes;
    std::vector<int32_t> sequence;  // 128 envelope steps from the restart on
  };
  // Shapes that turn round show their end value twice: in shape 10, steps 31 and 32 are both 0.
  // Shapes 11 and 13 jump or stay at 31 after their first ramp and hold there.
  const Case cases[] = {
      {{0, 1, 2, 3, 9}, joined({ramp_down(), held(0), held(0), held(0)})},
      {{4, 5, 6, 7, 15}, joined({ramp_up(), held(0), held(0), held(0)})},
      {{8}, joined({ramp_down(), ramp_down(), ramp_down(), ramp_down()})},
      {{12}, joined({ramp_up(), ramp_up(), ramp_up(), ramp_up()})},
      {{10}, joined({ramp_down(), ramp_up(), ramp_down(), ramp_up()})},
      {{14}, joined({ramp_up(), ramp_down(), ramp_up(), ramp_down()})},
      {{11}, joined({ramp_down(), held(31), held(31), held(31)})},
      {{13}, joined({ramp_up(), held(31), held(31), held(31)})},
  };
  set(7, 0xFF);  // tone and noise off: channel A's level index is the envelope position
  set(8, 0x10);
  for (const Case& c : cases) {
    for (uint8_t shape : c.shapes) {
      for (uint32_t period : {0u, 1u, 3u}) {
        SCOPED_TRACE(testing::Message() << "shape " << int{shape} << " period " << period);
        // Period 0 steps as fast as period 1. The register still gets the 0; only the expected
        // timing uses 1.
        const uint32_t ticks_per_step = std::max(period, 1u);
        set(11, static_cast<uint8_t>(period));
        set(13, shape);
        ASSERT_EQ(chip->envelope_pos, c.sequence[0]);
        // The restart itself shows step 0, so ticks count from 1. With period 3, ticks 1 and 2
        // still show sequence[0] and tick 3 shows sequence[1].
        for (uint32_t tick = 1; tick < c.sequence.size() * ticks_per_step; ++tick) {
          run_ticks(1);
          const int32_t expected = c.sequence[tick / ticks_per_step];
          ASSERT_EQ(chip->envelope_pos, expected) << "tick " << tick;
          // The level follows the envelope within the same tick, not one tick later.
          ASSERT_EQ(chip->level_left, chip->level_tables[0][expected]) << "tick " << tick;
        }
      }
    }
  }
}

TEST_F(SoundChipTest, RewritingTheShapeRestartsTheEnvelope) {
  set(11, 1);
  set(13, 8);
  run_ticks(10);
  // Ten steps down from 31, far enough from the top for the restart to show.
  ASSERT_EQ(chip->envelope_pos, 21);
  set(13, 8);
  EXPECT_EQ(chip->envelope_pos, 31);
  EXPECT_EQ(chip->envelope_step, -1);
  EXPECT_EQ(chip->envelope_count, 0u);
}

TEST_F(SoundChipTest, MixerGatesEachChannelsLevelIndex) {
  struct Case {
    const char* name;
    uint8_t mixer, amplitude_a, amplitude_b, amplitude_c;
    bool tone_high, noise_high, stereo;
    int32_t left, right;
  };
  // A set mixer bit switches a source off, and a channel sounds only if its tone and its noise are
  // each high or off. 0xF8 leaves just the tones on, 0xC7 just the noise, 0xC0 both. Amplitude
  // 0x10 takes the envelope in place of a fixed volume; at its top, 31, it is as loud as volume
  // 15. In mono each channel gives its full 8000 to both sides, so three make 24000.
  const Case cases[] = {
      {"A alone at volume 15", 0xFF, 15, 0, 0, false, false, true, 8000, 2666},
      {"bits 6 and 7 change nothing", 0x3F, 15, 0, 0, false, false, true, 8000, 2666},
      {"volume 0 is silent", 0xFF, 0, 0, 0, true, true, true, 0, 0},
      {"B at volume 9", 0xFF, 0, 9, 0, false, false, true, 391, 1174},
      {"all three at volume 15, stereo", 0xFF, 15, 15, 15, false, false, true, 15999, 15999},
      {"all three at volume 15, mono", 0xFF, 15, 15, 15, false, false, false, 24000, 24000},
      {"tone on and low", 0xF8, 15, 15, 15, false, true, true, 0, 0},
      {"tone on and high", 0xF8, 15, 15, 15, true, false, true, 15999, 15999},
      {"noise on and low", 0xC7, 15, 15, 15, true, false, true, 0, 0},
      {"tone and noise on, noise low", 0xC0, 15, 0, 0, true, false, true, 0, 0},
      {"tone and noise on, both high", 0xC0, 15, 0, 0, true, true, true, 8000, 2666},
      {"envelope at the top, tone low", 0xFE, 0x10, 0, 0, false, false, true, 0, 0},
      {"envelope at the top, tone high", 0xFE, 0x10, 0, 0, true, false, true, 8000, 2666},
  };
  // Longest periods, so that no flip-flop or noise step happens within the tick
  // and the outputs stay as forced below; the envelope holds at 31.
  for (uint8_t reg = 0; reg < 6; ++reg) set(reg, 0xFF);
  set(6, 31);
  set(11, 0xFF);
  set(12, 0xFF);
  set(13, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.stereo) {
      chip->use_stereo();
    } else {
      chip->use_mono();
    }
    set(7, c.mixer);
    set(8, c.amplitude_a);
    set(9, c.amplitude_b);
    set(10, c.amplitude_c);
    for (int channel = 0; channel < 3; ++channel) {
      // Outputs are forced after the writes and with counts at zero, so the single tick below
      // mixes exactly these values.
      chip->tone_count[channel] = 0;
      chip->tone_out[channel] = c.tone_high ? all_ones : 0;
    }
    chip->noise_count = 0;
    chip->noise_out = c.noise_high ? all_ones : 0;
    run_ticks(1);
    ASSERT_EQ(chip->envelope_pos, 31);
    EXPECT_EQ(chip->level_left, c.left);
    EXPECT_EQ(chip->level_right, c.right);
  }
}

TEST_F(SoundChipTest, AWriteAppliesToTheTicksItRuns) {
  set(7, 0xFF);
  start_frame();
  // The end time of a whole frame, so this one write has all 4435 ticks to run. The volume must be
  // stored before they run, or the level would still be 0.
  chip->now = 71680;
  chip->write_register(8, 15);  // runs the whole frame with volume 15 from tick 1 on
  EXPECT_EQ(chip->ticks_done, frame_ticks);
  EXPECT_EQ(chip->level_left, 8000);
  EXPECT_EQ(chip->position, 12u);  // the one change, handed over at tick 1
}

TEST_F(SoundChipTest, LevelChangesReachTheSynthesiserAtTheirTicksPosition) {
  struct Case {
    uint32_t tick, position;
  };
  set(7, 0xFF);
  // Expected positions are tick * 208518 / 16384, rounded down: tick 2 gives 25.45, so 25.
  for (const Case& c : {Case{1, 12}, Case{2, 25}, Case{2000, 25453}, Case{4435, 56443}}) {
    SCOPED_TRACE(c.tick);
    set(8, 0);
    // Writing volume 0 runs no tick, so the level is still 8000 from the previous case. Left so,
    // the first tick would hand over a drop to 0 and move the position too early.
    chip->level_left = chip->level_right = 0;  // silent, as the synthesiser has it
    start_frame();
    if (c.tick > 1) run_ticks(c.tick - 1);
    // Silent ticks change no level, and only a level change moves the position.
    ASSERT_EQ(chip->position, 0u);
    set(8, 15);
    run_ticks(1);
    EXPECT_EQ(chip->position, c.position);
    EXPECT_EQ(chip->level_left, 8000);
  }
}

TEST_F(SoundChipTest, AWriteWhoseTargetIsNotAheadRunsNoTicks) {
  set(7, 0xFF);
  // Tries a target behind a full frame and one behind a part-run frame: 50 lies before both 4435
  // and 100.
  for (uint32_t reached : {frame_ticks, 100u}) {
    SCOPED_TRACE(reached);
    set(8, 0);
    start_frame();
    run_ticks(reached);
    const uint32_t tone_count = chip->tone_count[0];
    chip->now = time_of_tick(50);
    chip->write_register(8, 15);
    EXPECT_EQ(chip->ticks_done, 50u);  // the target is taken even when nothing runs
    EXPECT_EQ(chip->tone_count[0], tone_count);
    EXPECT_EQ(chip->level_left, 0);
    EXPECT_EQ(chip->position, 0u);
    // The register takes the value even though no tick has used it yet.
    EXPECT_EQ(stored(8), 15);
  }
}

// A frame's ticks run in one advance must come out exactly as when run one at a
// time: the levels handed over and every generator's state.
TEST_F(SoundChipTest, OneLongAdvanceMatchesSingleTicks) {
  FakeSoundDevice other_device;
  auto single = std::make_unique<MusicPlayer>(other_device);
  struct Frame {
    uint8_t values[14];
  };
  // The players are not reset between frames, so each frame also starts from the counts the last
  // one left. The values mix periods of 0, long and short tones, and the envelope on different
  // channels; in the last frame tone A's period is 15 * 256 + 255 = 4095, nearly the whole frame.
  const Frame frames[] = {
      {{3, 0, 7, 0, 50, 0, 2, 0x00, 0x10, 13, 15, 5, 0, 10}},
      {{0, 0, 1, 0, 200, 1, 0, 0x20, 0x10, 0x10, 9, 0, 0, 14}},
      {{17, 0, 29, 0, 2, 0, 31, 0x38, 15, 0x10, 0x10, 40, 0, 8}},
      {{255, 15, 1, 0, 90, 0, 5, 0x07, 0x10, 4, 0x10, 1, 0, 13}},
  };
  for (const Frame& frame : frames) {
    for (MusicPlayer* player : {chip.get(), single.get()}) {
      begin_frame(*player);
      for (uint8_t reg = 0; reg < 14; ++reg) write_without_ticks(*player, reg, frame.values[reg]);
    }
    run_ticks(frame_ticks);
    for (uint32_t tick = 0; tick < frame_ticks; ++tick) advance_by(*single, 1);
    // Brings both buffers to the same end before they are compared. The last tick's position,
    // 56443, lies before 56576, so every level change of the frame is included.
    for (MusicPlayer* player : {chip.get(), single.get()}) player->render_to(56576);
    ASSERT_TRUE(std::equal(chip->frame_buffer, chip->frame_buffer + 884, single->frame_buffer));
    for (int channel = 0; channel < 3; ++channel) {
      // Equal sound is not enough: a count that is off by one might only be heard in a later
      // frame.
      ASSERT_EQ(chip->tone_count[channel], single->tone_count[channel]);
      ASSERT_EQ(chip->tone_out[channel], single->tone_out[channel]);
    }
    ASSERT_EQ(chip->noise_count, single->noise_count);
    ASSERT_EQ(chip->noise_shift, single->noise_shift);
    ASSERT_EQ(chip->noise_out, single->noise_out);
    ASSERT_EQ(chip->envelope_count, single->envelope_count);
    ASSERT_EQ(chip->envelope_pos, single->envelope_pos);
    ASSERT_EQ(chip->envelope_step, single->envelope_step);
  }
}

}  // namespace
}  // namespace volmira
