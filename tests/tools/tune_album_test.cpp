#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "assets/asset_lookup.h"
#include "tests/support/embedded_tunes.h"
#include "tools/tunes/parallel_jobs.h"
#include "tools/tunes/tune_ending.h"
#include "tools/tunes/tune_loudness.h"
#include "tools/tunes/tune_playback.h"
#include "tools/tunes/tune_spectrum.h"

namespace volmira {
namespace {

// Frame levels (dB re one step of left + right) at `dbfs` for `frames` frames.
std::vector<double> level_run(double dbfs, int frames) {
  return std::vector<double>(static_cast<size_t>(frames), dbfs + 20 * std::log10(65536.0));
}

std::vector<double> joined(std::vector<double> a, const std::vector<double>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(TuneEnding, FindsACutAndTheSilenceAfterIt) {
  // 10 s at -20 dBFS, cut, then 1.5 s of silence.
  const std::vector<double> silence(75, silent_frame_db);
  const EndingFigures cut = measure_ending(joined(level_run(-20, 500), silence));
  EXPECT_EQ(cut.trailing_silent_frames, 75);
  EXPECT_GT(cut.steepest_fall_db, 40);
  EXPECT_EQ(cut.steepest_fall_frame, 495);  // the last 100 ms that sounds, then silence
  // A fade of 2 dB a frame falls 10 dB per 100 ms, down to silence.
  std::vector<double> fade = level_run(-20, 500);
  for (int f = 0; f < 25; ++f) fade.push_back(fade.back() - 2);
  const EndingFigures faded = measure_ending(joined(fade, silence));
  EXPECT_NEAR(faded.steepest_fall_db, 10, 0.01);
  // Below -45 dBFS a fall does not count.
  const EndingFigures quiet_cut = measure_ending(joined(level_run(-50, 500), silence));
  EXPECT_EQ(quiet_cut.steepest_fall_db, 0);
}

// One second of one chip channel's square wave at `hz` (period rounded).
std::vector<uint8_t> square_tune(double hz) {
  RegisterValues frame{};
  const int period = static_cast<int>(std::lround(1774400 / (16 * hz)));
  frame[0] = static_cast<uint8_t>(period & 255);
  frame[1] = static_cast<uint8_t>(period >> 8);
  frame[7] = 0x3e;
  frame[8] = 15;
  frame[13] = 255;
  return tune_of_registers(std::vector<RegisterValues>(100, frame));
}

TEST(TuneSpectrum, PutsASquaresPowerInTheBandsOfItsOddHarmonics) {
  const BandShares a = band_shares(render_tune(square_tune(1000).data()));
  // The fundamental holds 8 / pi^2 of a square's power (-0.9 dB), the third
  // harmonic 1/9 of that.
  EXPECT_NEAR(band_centre_hz(16), 1000, 1);
  EXPECT_NEAR(a[16], 10 * std::log10(8 / (M_PI * M_PI)), 0.3);
  EXPECT_NEAR(a[21], a[16] - 10 * std::log10(9.0), 0.5);  // 3150 Hz band holds 3000 Hz
  EXPECT_LT(a[13], a[16] - 40);                           // 500 Hz: nothing
  EXPECT_EQ(spectral_distance(a, a), 0);
  // An octave lower moves every band by three: the distance is large.
  const BandShares b = band_shares(render_tune(square_tune(500).data()));
  EXPECT_NEAR(b[13], a[16], 0.3);
  EXPECT_GT(spectral_distance(a, b), 10);
  EXPECT_DOUBLE_EQ(spectral_distance(a, b), spectral_distance(b, a));
  // Each colour's nearest other, the first of equals, and the median of the pairs.
  const SpectralNeighbours neighbours = spectral_neighbours({a, b, a});
  EXPECT_EQ(neighbours.nearest, (std::vector<size_t>{2, 0, 0}));
  EXPECT_EQ(neighbours.nearest_db, (std::vector<double>{0, spectral_distance(a, b), 0}));
  EXPECT_EQ(neighbours.median_db, spectral_distance(a, b));
}

// Every tune ends as music does: a fade that is heard or a last note that decays,
// then at most a track gap of silence.
constexpr double steepest_ending_fall_db = 12.0;
constexpr int longest_trailing_silence = 100;  // 2 s
// Each tune has a colour of its own: no two too alike, most pairs far apart.
constexpr double nearest_spectral_distance_db = 2.0;
constexpr double median_spectral_distance_db = 4.0;

struct AlbumTune {
  uint16_t id = 0;
  EndingFigures ending;
  BandShares bands{};
};

std::vector<AlbumTune> measure_album() {
  const std::vector<uint16_t> ids = embedded_tune_ids();
  std::vector<AlbumTune> tunes(ids.size());
  run_in_parallel(ids.size(), [&](size_t i) {
    const std::vector<uint8_t> sound = render_tune(find_asset(ids[i]).data);
    tunes[i] = {ids[i], measure_ending(frame_levels(sound)), band_shares(sound)};
  });
  return tunes;
}

const std::vector<AlbumTune>& album() {
  static const std::vector<AlbumTune> tunes = measure_album();
  return tunes;
}

TEST(TuneAlbum, EveryTuneFadesOrDecaysToItsEndAndLeavesAtMostATrackGap) {
  const std::vector<AlbumTune>& tunes = album();
  ASSERT_FALSE(tunes.empty());
  for (const AlbumTune& t : tunes) {
    std::printf("tune %u: steepest fall %.1f dB at %.1f s, %.2f s of silence at the end\n", t.id,
                t.ending.steepest_fall_db, t.ending.steepest_fall_frame / 50.0,
                t.ending.trailing_silent_frames / 50.0);
    EXPECT_LE(t.ending.steepest_fall_db, steepest_ending_fall_db) << "tune " << t.id;
    EXPECT_LE(t.ending.trailing_silent_frames, longest_trailing_silence) << "tune " << t.id;
  }
}

TEST(TuneAlbum, EveryTuneSoundsUnlikeTheOthersInItsThirdOctaveColour) {
  const std::vector<AlbumTune>& tunes = album();
  ASSERT_GT(tunes.size(), 1u);
  std::vector<BandShares> colours;
  for (const AlbumTune& t : tunes) colours.push_back(t.bands);
  const SpectralNeighbours neighbours = spectral_neighbours(colours);
  for (size_t i = 0; i < tunes.size(); ++i) {
    const uint16_t nearest_id = tunes[neighbours.nearest[i]].id;
    const double nearest = neighbours.nearest_db[i];
    std::printf("tune %u: nearest %u at %.2f dB\n", tunes[i].id, nearest_id, nearest);
    EXPECT_GE(nearest, nearest_spectral_distance_db) << tunes[i].id << " and " << nearest_id;
  }
  std::printf("median distance %.2f dB\n", neighbours.median_db);
  EXPECT_GE(neighbours.median_db, median_spectral_distance_db);
}

}  // namespace
}  // namespace volmira
