// The player's sound path against a slow, literal model of the same chip and
// synthesiser: every chip tick run one at a time, every step written out as the
// chip and the synthesis are documented, nothing shared with the player but the
// constant tables it was built from. Long random register streams must give the
// same sample words and the same chip and synthesis state after every frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "assets/asset_lookup.h"
#include "sound/music_player.h"
#include "tests/support/fake_sound_device.h"
#include "tests/support/sanitizer_build.h"
#include "tests/support/tune_bytes.h"

namespace volmira {
namespace {

// The sanitizer builds run the same streams, shorter.
constexpr uint32_t stream_scale = address_sanitized ? 2 : 1;

constexpr uint32_t volume_levels[32] = {0,     0,     239,   464,   656,   810,   1006,  1234,
                                        1553,  1922,  2322,  2614,  3121,  3766,  4400,  5024,
                                        5969,  7157,  8418,  9620,  11425, 13695, 15941, 18270,
                                        21762, 26144, 30512, 34884, 41426, 49410, 57506, 65535};
constexpr uint8_t stereo[6] = {255, 85, 85, 255, 170, 170};
constexpr uint8_t mono[6] = {255, 255, 255, 255, 255, 255};

// The chip, the synthesiser and the frame player, one tick and one step at a time.
struct ReferenceSound {
  // Tune state.
  bool stopped = false;
  bool finished = false;
  uint32_t frame_count = 0;
  uint32_t frame_index = 0;
  const uint8_t* register_planes = nullptr;

  // Timing constants and synthesis state.
  uint32_t frame_buffer[16384] = {};
  uint32_t frame_positions = 56448;
  uint32_t tick_factor = 0;
  uint32_t position_factor = 0;
  uint32_t frame_time = 71680;
  uint32_t chip_clock = 1774400;
  uint32_t frame_rate = 50;
  uint32_t amplitude = 8000;
  int32_t level_left = 0;
  int32_t level_right = 0;
  uint32_t now = 71680;
  uint32_t position = 0;
  uint32_t next_left = 0, next_right = 0, open_left = 0, open_right = 0;

  // Chip.
  uint8_t registers[14] = {};
  uint32_t tone_period[3] = {};
  uint32_t noise_period = 0;
  uint32_t envelope_period = 0;
  uint32_t tone_off[3] = {};
  uint32_t noise_off[3] = {};
  uint32_t ticks_done = 0;
  uint32_t tone_count[3] = {};
  uint32_t noise_count = 0;
  uint32_t envelope_count = 0;
  int32_t envelope_pos = 0;
  int32_t envelope_step = 0;
  uint32_t tone_out[3] = {};
  uint32_t noise_out = 0;
  uint32_t noise_shift = 0;

  int32_t level_tables[6][32] = {};
  int32_t step_table[128] = {};

  uint32_t submitted_count = 0;
  uint32_t last_submitted[882] = {};  // words 0 to 881 of the frame submitted last

  ReferenceSound() {
    tick_factor = (chip_clock / frame_rate) * 8192 / frame_time;
    position_factor = static_cast<uint32_t>(int64_t{frame_rate} * int64_t{frame_positions} *
                                            131072 / int64_t{chip_clock}) +
                      32;
    build_level_tables(stereo);
    noise_shift = 0xffff;
    for (uint8_t r = 0; r < 14; ++r) {
      const uint8_t value = registers[r];
      write_register(r, value ^ 1);
      write_register(r, value);
    }
    build_step_table();
  }

  void build_level_tables(const uint8_t* pans) {
    for (int t = 0; t < 6; ++t) {
      for (int j = 0; j < 32; ++j) {
        level_tables[t][j] =
            static_cast<int32_t>(volume_levels[j] * amplitude / 65535 * pans[t] / 255);
      }
    }
  }

  // The kernel from its formula; index 64 is the half step by definition, which
  // the rounding of the running sum would leave one short.
  void build_step_table() {
    const double pi = std::acos(-1.0);
    double kernel[128];
    double total = 0.0;
    for (int n = 0; n < 128; ++n) {
      const double x = (n - 63.5) / 128.0;
      const double sinc = std::sin(pi * x) / (pi * x);
      kernel[n] = sinc * (0.54 - 0.46 * std::cos(2.0 * pi * n / 127.0));
      total += kernel[n];
    }
    double sum = 0.0;
    for (int n = 0; n < 128; ++n) {
      step_table[n] = static_cast<int32_t>(65536.0 * sum);
      sum += kernel[n] / total;
    }
    step_table[64] = 32768;
  }

  void write_register(uint8_t r, uint8_t value) {
    if ((0x202A >> r) & 1) {
      value &= 0x0F;
    } else if ((0x740 >> r) & 1) {
      value &= 0x1F;
    }
    registers[r] = value;
    advance_chip();
    if (r <= 5) {
      const int c = r / 2;
      tone_period[c] = registers[2 * c] + 256u * registers[2 * c + 1];
    } else if (r == 6) {
      noise_period = 2u * value;
    } else if (r == 7) {
      for (int c = 0; c < 3; ++c) {
        tone_off[c] = (value >> c) & 1 ? 0xffffffffu : 0u;
        noise_off[c] = (value >> (c + 3)) & 1 ? 0xffffffffu : 0u;
      }
    } else if (r == 11 || r == 12) {
      envelope_period = registers[11] + 256u * registers[12];
    } else if (r == 13) {
      envelope_count = 0;
      if (value & 4) {
        envelope_pos = 0;
        envelope_step = 1;
      } else {
        envelope_pos = 31;
        envelope_step = -1;
      }
    }
  }

  void advance_chip() {
    const uint32_t target = (now * tick_factor) >> 16;
    bool follows_envelope[3];
    uint32_t fixed_index[3];
    for (int c = 0; c < 3; ++c) {
      const uint8_t amplitude_register = registers[8 + c];
      follows_envelope[c] = (amplitude_register & 0x10) != 0;
      fixed_index[c] = 2u * (amplitude_register & 0x0F) + 1;
    }
    const uint32_t first = ticks_done + 1;
    const uint32_t old_ticks_done = ticks_done;
    ticks_done = target;
    if (!(old_ticks_done < target)) return;
    for (uint32_t i = first; i <= target; ++i) {
      for (int c = 0; c < 3; ++c) {
        tone_count[c] += 1;
        if (tone_count[c] >= tone_period[c]) {
          tone_count[c] = 0;
          tone_out[c] = tone_out[c] == 0 ? 0xffffffffu : 0u;
        }
      }
      noise_count += 1;
      if (noise_count >= noise_period) {
        noise_count = 0;
        step_noise();
      }
      envelope_count += 1;
      if (envelope_count >= envelope_period) {
        envelope_count = 0;
        envelope_pos += envelope_step;
        if (envelope_pos < 0 || envelope_pos > 31) apply_shape_rule();
      }
      uint32_t index[3];
      for (int c = 0; c < 3; ++c) {
        const uint32_t level =
            follows_envelope[c] ? static_cast<uint32_t>(envelope_pos) : fixed_index[c];
        index[c] = level & (noise_out | noise_off[c]) & (tone_out[c] | tone_off[c]);
      }
      const int32_t left =
          level_tables[0][index[0]] + level_tables[2][index[1]] + level_tables[4][index[2]];
      const int32_t right =
          level_tables[1][index[0]] + level_tables[3][index[1]] + level_tables[5][index[2]];
      if (left != level_left || right != level_right) {
        render_to((i * position_factor) >> 14);
        level_left = left;
        level_right = right;
      }
    }
  }

  void step_noise() {
    const uint32_t s = noise_shift;
    const uint32_t fed = 1u ^ ((s >> 16) & 1u) ^ ((s >> 13) & 1u);
    noise_shift = ((s << 1) & ~1u) | fed;
    noise_out = (noise_shift >> 16) & 1u ? 0xffffffffu : 0u;
  }

  void apply_shape_rule() {
    const uint32_t shape_bit = 1u << (registers[13] & 0x0F);
    if (shape_bit & 0x82FF) {
      envelope_pos = 0;
      envelope_step = 0;
    } else if (shape_bit & 0x1100) {
      envelope_pos &= 31;
    } else if (shape_bit & 0x4400) {
      envelope_pos -= envelope_step;
      envelope_step = -envelope_step;
    } else {
      envelope_pos = 31;
      envelope_step = 0;
    }
  }

  void render_to(uint32_t target) {
    const uint32_t o = position;
    const uint32_t po = o % 64;
    const uint32_t pt = target % 64;
    const uint32_t L = static_cast<uint32_t>(level_left);
    const uint32_t R = static_cast<uint32_t>(level_right);
    const int32_t* S = step_table;
    if (o / 64 == target / 64) {
      open_left += L * (S[64 + pt] - S[64 + po]);
      open_right += R * (S[64 + pt] - S[64 + po]);
      next_left += L * (S[pt] - S[po]);
      next_right += R * (S[pt] - S[po]);
      position = target;
      return;
    }
    const uint32_t m = o / 64;
    complete_sample(m, open_left + L * (65536 - S[64 + po]), open_right + R * (65536 - S[64 + po]));
    open_left = next_left + L * (32768 - S[po]);
    open_right = next_right + R * (32768 - S[po]);
    position = 64 * (m + 1);
    while (position / 64 != target / 64) {
      complete_sample(position / 64, open_left + L * 32768, open_right + R * 32768);
      open_left = L * 32768;
      open_right = R * 32768;
      position += 64;
    }
    position = target;
    open_left += L * (S[64 + pt] - 32768);
    open_right += R * (S[64 + pt] - 32768);
    next_left = L * S[pt];
    next_right = R * S[pt];
  }

  void complete_sample(uint32_t m, uint32_t left_sum, uint32_t right_sum) {
    frame_buffer[m] += (left_sum >> 16) + (right_sum & 0xffff0000u);
  }

  // Steps 3 and 4 of a frame: a cleared frame, no ticks, empty partial sums.
  void begin_frame() {
    std::memset(frame_buffer, 0, 3528);
    ticks_done = 0;
    position = 0;
    next_left = next_right = open_left = open_right = 0;
    now = frame_time;
  }

  // Steps 8 and 9.
  void end_frame() {
    if (position < frame_positions + 128) render_to(frame_positions + 128);
    frame_buffer[0] = frame_buffer[1];
  }

  void play_frame() {
    if (stopped || finished) return;
    if (!(frame_index < frame_count)) {
      finished = true;
      return;
    }
    begin_frame();
    const uint8_t shape = register_planes[13 * frame_count + frame_index];
    for (uint8_t r = 0; r <= 12; ++r)
      write_register(r, register_planes[r * frame_count + frame_index]);
    if (shape != 255) write_register(13, shape);
    end_frame();
    std::memcpy(last_submitted, frame_buffer, sizeof last_submitted);
    submitted_count += 1;
    frame_index += 1;
  }

  void load_tune_data(const uint8_t* tune) {
    frame_count = tune[4] | tune[5] << 8;
    const uint8_t* title_end = tune + 8 + std::strlen(reinterpret_cast<const char*>(tune + 8));
    const uint8_t* credit_end =
        title_end + 1 + std::strlen(reinterpret_cast<const char*>(title_end + 1));
    register_planes = credit_end + 1;
    frame_index = 0;
    stopped = false;
    finished = false;
  }

  void stop() {
    stopped = true;
    frame_index = 0;
    registers[8] = registers[9] = registers[10] = 0;
  }
};

// The first member in which the player and the model differ, or success.
class StateComparison {
 public:
  StateComparison(const MusicPlayer& player, const ReferenceSound& model) {
    for (int r = 0; r < 14; ++r)
      same("registers", r, player.registers[r].load(), model.registers[r]);
    for (int c = 0; c < 3; ++c) {
      same("tone_period", c, player.tone_period[c], model.tone_period[c]);
      same("tone_off", c, player.tone_off[c], model.tone_off[c]);
      same("noise_off", c, player.noise_off[c], model.noise_off[c]);
      same("tone_count", c, player.tone_count[c], model.tone_count[c]);
      same("tone_out", c, player.tone_out[c], model.tone_out[c]);
    }
    same("noise_period", 0, player.noise_period, model.noise_period);
    same("envelope_period", 0, player.envelope_period, model.envelope_period);
    same("ticks_done", 0, player.ticks_done, model.ticks_done);
    same("noise_count", 0, player.noise_count, model.noise_count);
    same("envelope_count", 0, player.envelope_count, model.envelope_count);
    same("envelope_pos", 0, player.envelope_pos, model.envelope_pos);
    same("envelope_step", 0, player.envelope_step, model.envelope_step);
    same("noise_out", 0, player.noise_out, model.noise_out);
    same("noise_shift", 0, player.noise_shift, model.noise_shift);
    same("level_left", 0, player.level_left, model.level_left);
    same("level_right", 0, player.level_right, model.level_right);
    same("now", 0, player.now, model.now);
    same("position", 0, player.position, model.position);
    same("next_left", 0, player.next_left, model.next_left);
    same("next_right", 0, player.next_right, model.next_right);
    same("open_left", 0, player.open_left, model.open_left);
    same("open_right", 0, player.open_right, model.open_right);
    same("stopped", 0, player.stopped.load(), model.stopped);
    same("finished", 0, player.finished.load(), model.finished);
    same("frame_index", 0, player.frame_index.load(), model.frame_index);
    for (int w = 0; w < 16384; ++w)
      same("frame_buffer", w, player.frame_buffer[w], model.frame_buffer[w]);
  }

  testing::AssertionResult result() const {
    if (difference_.empty()) return testing::AssertionSuccess();
    return testing::AssertionFailure() << difference_;
  }

 private:
  template <class T>
  void same(const char* name, int index, const T& player, const T& model) {
    if (!difference_.empty() || player == model) return;
    std::ostringstream text;
    text << name << "[" << index << "]: player " << +player << ", model " << +model;
    difference_ = text.str();
  }

  std::string difference_;
};

testing::AssertionResult same_state(const MusicPlayer& player, const ReferenceSound& model) {
  return StateComparison(player, model).result();
}

// A fixed-seed generator (splitmix64), so that every run plays the same streams.
class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed) {}
  uint32_t next() {
    uint64_t z = (state_ += 0x9e3779b97f4a7c15u);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
    return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
  }
  uint32_t below(uint32_t n) { return next() % n; }
  uint8_t byte() { return static_cast<uint8_t>(next()); }
  bool percent(uint32_t p) { return below(100) < p; }

 private:
  uint64_t state_;
};

// A register value as tunes and worse might hold it: periods often 0, 1 or
// small, unused high bits set at random, the envelope left alone most of the time.
uint8_t random_value(Random& random, uint8_t reg) {
  switch (reg) {
    case 0:
    case 2:
    case 4:
      if (random.percent(30)) return static_cast<uint8_t>(random.below(4));
      if (random.percent(40)) return static_cast<uint8_t>(random.below(40));
      return random.byte();
    case 1:
    case 3:
    case 5:
      return random.percent(60) ? random.byte() & 0xF0 : random.byte();
    case 6:
      return random.percent(30) ? (random.byte() & 0xE0) | random.below(2) : random.byte();
    case 11:
      return random.percent(50) ? static_cast<uint8_t>(random.below(4)) : random.byte();
    case 12:
      return random.percent(80) ? 0 : random.byte();
    default:
      return random.byte();
  }
}

TuneFrame random_frame(Random& random) {
  TuneFrame frame;
  for (uint8_t reg = 0; reg < 13; ++reg) frame[reg] = random_value(random, reg);
  frame[13] = random.percent(85) ? 255 : random.byte();
  return frame;
}

// One tune frame with extra writes of random registers at random, rising times
// before the frame's own writes at its end, so that the chip runs in pieces of
// any length and the synthesiser is entered at any position.
struct TimedWrite {
  uint32_t time;
  uint8_t reg, value;
};

std::vector<TimedWrite> random_writes(Random& random) {
  std::vector<TimedWrite> writes(random.below(12));
  std::vector<uint32_t> times;
  for (size_t w = 0; w < writes.size(); ++w) times.push_back(random.below(71681));
  std::sort(times.begin(), times.end());
  for (size_t w = 0; w < writes.size(); ++w) {
    const auto reg = static_cast<uint8_t>(random.below(14));
    writes[w] = {times[w], reg, random_value(random, reg)};
  }
  return writes;
}

void begin_frame(MusicPlayer& player) {
  std::memset(player.frame_buffer, 0, player.frame_bytes);
  player.ticks_done = 0;
  player.position = 0;
  player.next_left = player.next_right = player.open_left = player.open_right = 0;
  player.now = player.frame_time;
}

void end_frame(MusicPlayer& player) {
  if (player.position < 56576) player.render_to(56576);
  player.frame_buffer[0] = player.frame_buffer[1];
}

class SoundReference : public testing::Test {
 protected:
  FakeSoundDevice device;
  std::unique_ptr<MusicPlayer> player = std::make_unique<MusicPlayer>(device);
  std::unique_ptr<ReferenceSound> model = std::make_unique<ReferenceSound>();

  void use_tables(bool in_mono) {
    if (in_mono) {
      player->use_mono();
      model->build_level_tables(mono);
    } else {
      player->use_stereo();
      model->build_level_tables(stereo);
    }
  }
};

TEST_F(SoundReference, ConstructionAndTablesMatchTheModel) {
  EXPECT_EQ(player->tick_factor, model->tick_factor);
  EXPECT_EQ(player->position_factor, model->position_factor);
  EXPECT_EQ(std::memcmp(player->step_table, model->step_table, sizeof model->step_table), 0);
  EXPECT_EQ(std::memcmp(player->level_tables, model->level_tables, sizeof model->level_tables), 0);
  EXPECT_TRUE(same_state(*player, *model));
  use_tables(true);
  EXPECT_EQ(std::memcmp(player->level_tables, model->level_tables, sizeof model->level_tables), 0);
}

TEST_F(SoundReference, WritesAtAnyTimeInAFrameMatchTheTickByTickModel) {
  Random random(0x5eed0001);
  const uint32_t frames = 8000 / stream_scale;
  for (uint32_t frame = 0; frame < frames; ++frame) {
    if (random.percent(3)) use_tables(random.percent(50));
    if (random.percent(2)) {
      player->stop();
      model->stop();
    }
    begin_frame(*player);
    model->begin_frame();
    for (const TimedWrite& write : random_writes(random)) {
      player->now = model->now = write.time;
      player->write_register(write.reg, write.value);
      model->write_register(write.reg, write.value);
    }
    player->now = model->now = 71680;
    const TuneFrame values = random_frame(random);
    for (uint8_t reg = 0; reg < 14; ++reg) {
      if (reg == 13 && values[reg] == 255) break;
      player->write_register(reg, values[reg]);
      model->write_register(reg, values[reg]);
    }
    end_frame(*player);
    model->end_frame();
    ASSERT_TRUE(same_state(*player, *model)) << "frame " << frame;
  }
}

// Whole tunes through the frame player and the output ring, with the transport's
// interruptions between frames: stop, the stereo/mono switch and tune changes.
TEST_F(SoundReference, PlayedTunesMatchTheModelFrameByFrame) {
  Random random(0x5eed0002);
  // The device plays a frame whenever the player waits for room, so the ring runs full.
  device.play_instantly = false;
  device.on_sleep = [this] { device.play_one(); };
  std::vector<std::vector<uint8_t>> tunes;
  // Short enough that most tunes play to their end; one is empty and finishes at once.
  for (uint32_t length :
       {40 + random.below(300), 0u, 40 + random.below(300), 40 + random.below(300)}) {
    std::vector<TuneFrame> frames(length);
    for (TuneFrame& frame : frames) frame = random_frame(random);
    tunes.push_back(tune_bytes("Tune", "Random registers", frames));
  }
  const auto load = [&](size_t t) {
    player->load_tune_data(tunes[t].data());
    model->load_tune_data(tunes[t].data());
  };
  load(0);
  size_t tune = 0;
  uint32_t finished_tunes = 0;
  const uint32_t attempts = 6000 / stream_scale;
  for (uint32_t attempt = 0; attempt < attempts; ++attempt) {
    if (random.percent(2)) use_tables(random.percent(50));
    if (random.below(200) == 0) {
      player->stop();
      model->stop();
    }
    if (player->finished || (player->stopped && random.percent(10))) {
      finished_tunes += player->finished ? 1 : 0;
      player->stop();
      model->stop();
      tune = (tune + 1 + random.below(2)) % tunes.size();
      load(tune);
    }
    player->play_frame();
    model->play_frame();
    ASSERT_EQ(device.written.size(), model->submitted_count) << "attempt " << attempt;
    if (!device.written.empty()) {
      ASSERT_EQ(device.written.back().size(), sizeof model->last_submitted);
      ASSERT_EQ(std::memcmp(device.written.back().data(), model->last_submitted, 3528), 0)
          << "attempt " << attempt;
    }
    ASSERT_TRUE(same_state(*player, *model)) << "attempt " << attempt;
  }
  EXPECT_GT(device.written.size(), attempts / 2);
  EXPECT_GT(finished_tunes, 5u);
}

// Embedded tunes played whole, one straight after the other as the transport
// changes them, so that the chip goes into each tune with the state the one before
// left: the longest tune (116, 14592 frames) and the one after it, every buffer
// and the whole state compared after every frame.
TEST_F(SoundReference, WholeEmbeddedTunesOneAfterAnotherMatchTheModel) {
  constexpr uint16_t longest = 116;
  const AssetView first = find_asset(longest);
  const AssetView second = find_asset(117);
  if (first.empty() || second.empty()) GTEST_SKIP() << "tunes 116 and 117 are not embedded";
  ASSERT_EQ(first.data[4] | first.data[5] << 8, 14592);
  uint32_t frames = 0;
  for (const AssetView& tune : {first, second}) {
    player->stop();
    model->stop();
    player->load_tune_data(tune.data);
    model->load_tune_data(tune.data);
    while (!player->finished) {
      player->play_frame();
      model->play_frame();
      ASSERT_EQ(player->finished.load(), model->finished);
      if (player->finished) break;
      ASSERT_EQ(device.written.size(), 1u);
      ASSERT_EQ(std::memcmp(device.written.back().data(), model->last_submitted, 3528), 0)
          << "frame " << model->frame_index - 1;
      device.written.clear();
      ASSERT_TRUE(same_state(*player, *model)) << "frame " << model->frame_index - 1;
    }
    frames += model->frame_index;
  }
  EXPECT_EQ(frames, 14592u + (second.data[4] | second.data[5] << 8));
}

}  // namespace
}  // namespace volmira
