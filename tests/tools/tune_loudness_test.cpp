#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "assets/asset_lookup.h"
#include "tests/support/embedded_tunes.h"
#include "tools/tunes/parallel_jobs.h"
#include "tools/tunes/tune_history.h"
#include "tools/tunes/tune_loudness.h"
#include "tools/tunes/tune_playback.h"

namespace volmira {
namespace {

// The window of the disk: loud like other chip music, the tunes close together.
constexpr double quietest_lufs = -21.0, loudest_lufs = -17.0;
constexpr double widest_spread_lu = 3.0;
constexpr double widest_balance = 0.25;  // |L - R| / (L + R) of the energy
constexpr double widest_history_db = 2.0;
constexpr int opening_frames = 100;  // 2 s: something must sound in them
constexpr uint32_t history_seeds[] = {1, 2, 3};

struct Measured {
  uint16_t id = 0;
  LoudnessFigures loudness;
  bool opening_heard = false;
};

TEST(TuneLoudness, EveryTuneIsInTheLoudnessAndBalanceWindowAndStartsAtOnce) {
  const std::vector<uint16_t> ids = embedded_tune_ids();
  ASSERT_FALSE(ids.empty());
  std::vector<Measured> measured(ids.size());
  run_in_parallel(ids.size(), [&](size_t i) {
    const std::vector<uint8_t> sound = render_tune(find_asset(ids[i]).data);
    const std::vector<double> levels = frame_levels(sound);
    measured[i] = {ids[i], measure_loudness(sound, LoudnessDetail::integrated),
                   std::any_of(levels.begin(), levels.begin() + opening_frames,
                               [](double level) { return level > silent_frame_db; })};
  });
  double quietest = 0, loudest = -200;  // LUFS
  for (const Measured& m : measured) {
    const LoudnessFigures& f = m.loudness;
    std::printf("tune %u: %.2f LUFS, balance %+.2f, below 200 Hz %+.2f\n", m.id, f.integrated_lufs,
                f.balance, f.low_balance);
    EXPECT_TRUE(m.opening_heard) << "tune " << m.id << " is silent for its first 2 s";
    EXPECT_GE(f.integrated_lufs, quietest_lufs) << "tune " << m.id;
    EXPECT_LE(f.integrated_lufs, loudest_lufs) << "tune " << m.id;
    EXPECT_LE(std::abs(f.balance), widest_balance) << "tune " << m.id;
    EXPECT_LE(std::abs(f.low_balance), widest_balance) << "tune " << m.id << " below 200 Hz";
    quietest = std::min(quietest, f.integrated_lufs);
    loudest = std::max(loudest, f.integrated_lufs);
  }
  std::printf("spread %.2f LU\n", loudest - quietest);
  EXPECT_LE(loudest - quietest, widest_spread_lu);
}

struct TuneHistory : testing::TestWithParam<uint16_t> {};

// The chip keeps its tone phases, counters and noise register from the tune
// before: a tune must sound the same whatever that was.
TEST_P(TuneHistory, SoundsTheSameAfterAnyRegisterHistory) {
  const uint8_t* tune = find_asset(GetParam()).data;
  const std::vector<double> fresh = frame_levels(render_tune(tune));
  for (const uint32_t seed : history_seeds) {
    const std::vector<uint8_t> history = random_history(seed);
    const HistoryDeviation deviation =
        history_deviation(fresh, frame_levels(render_tune(tune, {}, &history)));
    std::printf("history %u: %+.2f .. %+.2f dB\n", seed, deviation.low_db, deviation.high_db);
    EXPECT_GE(deviation.low_db, -widest_history_db) << "history " << seed;
    EXPECT_LE(deviation.high_db, widest_history_db) << "history " << seed;
  }
}

INSTANTIATE_TEST_SUITE_P(EveryEmbeddedTune, TuneHistory, testing::ValuesIn(embedded_tune_ids()),
                         [](const auto& info) { return std::to_string(info.param); });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(TuneHistory);

TEST(TuneHistory, RandomHistoriesDifferAndRepeatForTheirSeed) {
  EXPECT_EQ(random_history(7), random_history(7));
  EXPECT_NE(random_history(7), random_history(8));
}

// One second of a square wave on one chip channel, at volume 15.
std::vector<uint8_t> one_channel_tune(int channel) {
  RegisterValues frame{};
  frame[2 * channel] = 200;
  frame[7] = static_cast<uint8_t>(0x3f & ~(1 << channel));
  frame[8 + channel] = 15;
  frame[13] = 255;
  return tune_of_registers(std::vector<RegisterValues>(50, frame));
}

TEST(TuneLoudness, MeasuresTheSidesOfTheStereoPicture) {
  const std::vector<uint8_t> left = one_channel_tune(0), right = one_channel_tune(1),
                             centre = one_channel_tune(2);
  // Pans 255 and 85: energies 1 and 1/9.
  EXPECT_NEAR(measure_loudness(render_tune(left.data())).balance, 0.8, 0.01);
  EXPECT_NEAR(measure_loudness(render_tune(right.data())).balance, -0.8, 0.01);
  const LoudnessFigures middle = measure_loudness(render_tune(centre.data()));
  EXPECT_NEAR(middle.balance, 0, 0.001);
  // A square from 0 to 5333 on each side, which the band limit makes overshoot by up to 1.5 dB.
  const double square_peak_db = 20 * std::log10(5333.0 / 32768);
  EXPECT_GT(middle.true_peak_dbtp, square_peak_db);
  EXPECT_LT(middle.true_peak_dbtp, square_peak_db + 1.5);
  EXPECT_LT(middle.integrated_lufs, -5);
  EXPECT_GT(middle.integrated_lufs, -30);
}

}  // namespace
}  // namespace volmira
