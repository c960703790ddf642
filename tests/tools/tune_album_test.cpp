#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "assets/asset_lookup.h"
#include "show/playlist.h"
#include "tests/support/embedded_tunes.h"
#include "tests/support/file_contents.h"
#include "tools/composer/song_parser.h"
#include "tools/tunes/parallel_jobs.h"
#include "tools/tunes/tune_ending.h"
#include "tools/tunes/tune_loudness.h"
#include "tools/tunes/tune_playback.h"
#include "tools/tunes/tune_register_scan.h"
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

TEST(TuneEnding, TimesTheTailAfterTheLastHeardFrameAndFindsTheLoudestCut) {
  const std::vector<double> silence(30, silent_frame_db);
  // 2 s at -20 dBFS, 1 s at -52, silence: 80 frames after the last heard one.
  const EndingFigures tail =
      measure_ending(joined(joined(level_run(-20, 100), level_run(-52, 50)), silence));
  EXPECT_EQ(tail.frames_after_heard, 80);
  EXPECT_NEAR(tail.loudest_cut_dbfs, -52, 1e-9);
  EXPECT_EQ(tail.loudest_cut_frame, 149);
  // A gap in the last 3 s counts as a cut too, one before them does not; a tune that
  // never stops has none.
  const EndingFigures gap =
      measure_ending(joined(joined(level_run(-30, 10), silence), level_run(-40, 10)));
  EXPECT_NEAR(gap.loudest_cut_dbfs, -30, 1e-9);
  EXPECT_EQ(gap.frames_after_heard, 0);
  EXPECT_EQ(measure_ending(level_run(-20, 50)).loudest_cut_frame, -1);
  const EndingFigures early =
      measure_ending(joined(joined(level_run(-30, 10), silence), level_run(-40, 150)));
  EXPECT_EQ(early.loudest_cut_frame, -1);
}

// A cut into the very last frame, and a fall in the last 100 ms, are found too.
TEST(TuneEnding, FindsACutAndAFallUpToTheLastFrame) {
  const EndingFigures cut =
      measure_ending(joined(level_run(-26, 299), std::vector<double>{silent_frame_db}));
  EXPECT_EQ(cut.loudest_cut_frame, 298);
  EXPECT_EQ(cut.trailing_silent_frames, 1);
  const EndingFigures fall = measure_ending(joined(level_run(-26, 295), level_run(-56, 5)));
  EXPECT_EQ(fall.steepest_fall_frame, 290);
  EXPECT_NEAR(fall.steepest_fall_db, 30, 0.01);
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

TEST(TuneSpectrum, BlockLevelsWeighEveryMomentAlikeOverTheirBands) {
  // 1 s at 1000 Hz, then 1 s at 500 Hz, 12 dB quieter.
  std::vector<uint8_t> high = square_tune(1000), low = square_tune(500);
  const BandShares a = block_band_levels(render_tune(high.data()));
  EXPECT_NEAR(a[16], 10 * std::log10(8 / (M_PI * M_PI)), 0.5);
  EXPECT_EQ(a[0], emptiest_band_db);            // 25 Hz lies outside the bands compared
  EXPECT_LT(a[4], emptiest_block_band_db + 5);  // 63 Hz: nothing
  const BandShares b = block_band_levels(render_tune(low.data()));
  EXPECT_GT(spectral_distance(a, b, block_bands), 10);
  EXPECT_EQ(spectral_distance(a, a, block_bands), 0);
}

TEST(TuneRegisterScan, FindsTheLowestToneHeldAtAFixedVolume) {
  RegisterValues quiet{};
  quiet[7] = 0x3f;
  quiet[13] = 255;
  const auto tone = [&](int period, int amplitude) {
    RegisterValues frame = quiet;
    frame[0] = static_cast<uint8_t>(period & 255);
    frame[1] = static_cast<uint8_t>(period >> 8);
    frame[7] = 0x3e;
    frame[8] = static_cast<uint8_t>(amplitude);
    return frame;
  };
  std::vector<RegisterValues> frames;
  for (int f = 0; f < 10; ++f) frames.push_back(tone(3000 + 100 * f, 15));  // a kick's sweep
  frames.insert(frames.end(), 5, tone(4000, 12));                           // too short for a note
  frames.insert(frames.end(), 8, tone(4095, 16));  // a buzz, on the envelope
  frames.insert(frames.end(), 6, tone(2000, 9));   // 55.5 Hz: the lowest note
  frames.insert(frames.end(), 20, tone(1000, 15));
  const RegisterScan scan = scan_registers(tune_of_registers(frames).data());
  EXPECT_NEAR(scan.lowest_held_tone_hz, 1774400 / (16.0 * 2000), 1e-9);
  EXPECT_EQ(scan.lowest_held_tone_frame, 23);
}

// Every tune ends as music does: a fade that is heard or a last note that decays,
// then at most a track gap of silence.
constexpr double steepest_ending_fall_db = 12.0;
constexpr int longest_trailing_silence = 100;  // 2 s
// Each tune has a colour of its own: no two too alike, most pairs far apart.
constexpr double nearest_spectral_distance_db = 2.0;
constexpr double median_spectral_distance_db = 4.0;

// ... and the end comes soon after the last note heard, never cut off.
constexpr int longest_tail_after_heard = 75;  // 1.5 s after the last frame above -50 dBFS
constexpr double loudest_cut_dbfs = -55.0;    // a frame silenced by the next one
// The bass stays where the ear hears its fundamental, but for a buzz bass, whose
// harmonics carry it.
constexpr double lowest_bass_hz = 40.0;
// The opener's lead spans two octaves.
constexpr int opener_lead_semitones = 24;

struct AlbumTune {
  uint16_t id = 0;
  EndingFigures ending;
  BandShares bands{};
  BandShares blocks{};
  RegisterScan scan;
};

std::vector<AlbumTune> measure_album() {
  const std::vector<uint16_t> ids = embedded_tune_ids();
  std::vector<AlbumTune> tunes(ids.size());
  run_in_parallel(ids.size(), [&](size_t i) {
    const uint8_t* tune = find_asset(ids[i]).data;
    const std::vector<uint8_t> sound = render_tune(tune);
    tunes[i] = {ids[i], measure_ending(frame_levels(sound)), band_shares(sound),
                block_band_levels(sound), scan_registers(tune)};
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
    std::printf(
        "tune %u: %.2f s after the last frame above %.0f dBFS, loudest cut %.1f dBFS at %.2f s\n",
        t.id, t.ending.frames_after_heard / 50.0, heard_end_dbfs, t.ending.loudest_cut_dbfs,
        t.ending.loudest_cut_frame / 50.0);
    EXPECT_LE(t.ending.frames_after_heard, longest_tail_after_heard) << "tune " << t.id;
    EXPECT_LE(t.ending.loudest_cut_dbfs, loudest_cut_dbfs) << "tune " << t.id;
  }
}

TEST(TuneAlbum, NoBassNoteLiesBelowTheHeardRange) {
  const std::vector<AlbumTune>& tunes = album();
  ASSERT_FALSE(tunes.empty());
  for (const AlbumTune& t : tunes) {
    if (t.scan.lowest_held_tone_hz == 0) continue;
    std::printf("tune %u: lowest held tone %.1f Hz at %.2f s\n", t.id, t.scan.lowest_held_tone_hz,
                t.scan.lowest_held_tone_frame / 50.0);
    EXPECT_GE(t.scan.lowest_held_tone_hz, lowest_bass_hz) << "tune " << t.id;
  }
}

std::string song_source(int id) {
  const std::vector<uint8_t> bytes = read_bytes(std::filesystem::path(VOLMIRA_SOURCE_DIR) /
                                                "assets/songs" / (std::to_string(id) + ".song"));
  return {bytes.begin(), bytes.end()};
}

// The opener's lead is written on channel A: every note its tracks play there,
// as transposed in the order list.
TEST(TuneAlbum, TheOpenersLeadSpansTwoOctaves) {
  const composer::Song song = composer::parse_song(song_source(playlist[0]));
  int lowest = 1000, highest = -1;
  for (const composer::Step& step : song.order) {
    if (step.track[0] < 0) continue;
    for (const composer::Row& row : song.tracks[static_cast<size_t>(step.track[0])].rows) {
      if (row.kind != composer::Row::Kind::note || !row.transposable) continue;
      lowest = std::min(lowest, row.semitone + step.transpose[0]);
      highest = std::max(highest, row.semitone + step.transpose[0]);
    }
  }
  std::printf("tune %d: lead from semitone %d to %d\n", playlist[0], lowest, highest);
  EXPECT_GE(highest - lowest, opener_lead_semitones);
}

// What each song file says of itself on its second line, for the album's variety:
// "; key: E minor | tempo: 125 bpm, 4 rows of 6 frames | drums: k...s... |
// last chorus: up 2" (or "same key", "down N").
struct SongStyle {
  int id = 0;
  std::string key, drums, last_chorus;
  double bpm = 0;
  int rows_per_beat = 0;
  std::vector<int> frames_per_row;
};

std::map<std::string, std::string> style_fields(const std::string& line) {
  std::map<std::string, std::string> fields;
  std::istringstream in(line.substr(line.find_first_not_of("; ")));
  for (std::string field; std::getline(in, field, '|');) {
    const size_t colon = field.find(':');
    if (colon == std::string::npos) continue;
    const auto trimmed = [](std::string text) {
      text.erase(0, text.find_first_not_of(' '));
      text.erase(text.find_last_not_of(' ') + 1);
      return text;
    };
    fields[trimmed(field.substr(0, colon))] = trimmed(field.substr(colon + 1));
  }
  return fields;
}

SongStyle style_of(int id, const std::string& source) {
  SongStyle style;
  style.id = id;
  std::istringstream lines(source);
  std::string first, second;
  std::getline(lines, first);
  std::getline(lines, second);
  auto fields = style_fields(second);
  style.key = fields["key"];
  style.drums = fields["drums"];
  style.last_chorus = fields["last chorus"];
  std::istringstream tempo(fields["tempo"]);
  std::string word, of, frames;
  tempo >> style.bpm >> word >> style.rows_per_beat >> word >> of >> frames;
  std::istringstream each(frames);
  for (std::string value; std::getline(each, value, '/');)
    style.frames_per_row.push_back(std::stoi(value));
  return style;
}

std::vector<int> song_tempo(const std::string& source) {
  std::istringstream lines(source);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("tempo ", 0) != 0) continue;
    std::istringstream words(line.substr(6, line.find(';') - 6));
    std::vector<int> tempo;
    for (int value; words >> value;) tempo.push_back(value);
    return tempo;
  }
  return {6};
}

TEST(TuneAlbum, NoTwoTunesShareKeyTempoAndDrumsAndFewLiftTheirLastChorus) {
  constexpr double same_tempo_bpm = 5.0;
  constexpr int most_lifted = 4;
  std::vector<SongStyle> styles;
  for (const uint16_t id : embedded_tune_ids()) {
    const std::string source = song_source(id);
    ASSERT_FALSE(source.empty()) << id;
    const SongStyle style = style_of(id, source);
    std::printf("tune %u: %s, %.0f bpm, drums %s, last chorus %s\n", id, style.key.c_str(),
                style.bpm, style.drums.c_str(), style.last_chorus.c_str());
    EXPECT_EQ(source.rfind("; lead: ", 0), 0u) << id << ": the first line tells the lead voice";
    EXPECT_FALSE(style.key.empty()) << id;
    // The tempo said is the song's: its frames a row, and their beat.
    EXPECT_EQ(style.frames_per_row, song_tempo(source)) << id;
    double frames = 0;
    for (const int f : style.frames_per_row) frames += f;
    ASSERT_GT(style.rows_per_beat * frames, 0) << id;
    const double bpm =
        3000.0 * static_cast<double>(style.frames_per_row.size()) / (style.rows_per_beat * frames);
    EXPECT_NEAR(style.bpm, bpm, 1.0) << id;
    // The pattern said is one the song plays.
    EXPECT_NE(source.find(":" + style.drums), std::string::npos) << id << ": " << style.drums;
    EXPECT_TRUE(style.last_chorus == "same key" || style.last_chorus.rfind("up ", 0) == 0 ||
                style.last_chorus.rfind("down ", 0) == 0)
        << id << ": " << style.last_chorus;
    styles.push_back(style);
  }
  int lifted = 0;
  for (size_t i = 0; i < styles.size(); ++i) {
    lifted += styles[i].last_chorus.rfind("up ", 0) == 0;
    for (size_t j = i + 1; j < styles.size(); ++j) {
      const SongStyle &a = styles[i], &b = styles[j];
      EXPECT_FALSE(a.key == b.key && std::abs(a.bpm - b.bpm) <= same_tempo_bpm &&
                   a.drums == b.drums)
          << a.id << " and " << b.id << " share key, tempo and drums";
    }
  }
  std::printf("%d tunes lift their last chorus\n", lifted);
  EXPECT_LE(lifted, most_lifted);
}

// Each tune's nearest colour by one measure (the `colour` of every tune, over
// `range`) lies at least 2 dB away, and the median of all pairs at least 4 dB.
void expect_colours_apart(BandShares AlbumTune::*colour, BandRange range, const char* measure) {
  const std::vector<AlbumTune>& tunes = album();
  ASSERT_GT(tunes.size(), 1u);
  std::vector<BandShares> colours;
  for (const AlbumTune& t : tunes) colours.push_back(t.*colour);
  const SpectralNeighbours neighbours = spectral_neighbours(colours, range);
  for (size_t i = 0; i < tunes.size(); ++i) {
    const uint16_t nearest_id = tunes[neighbours.nearest[i]].id;
    const double nearest = neighbours.nearest_db[i];
    std::printf("tune %u: nearest %u at %.2f dB %s\n", tunes[i].id, nearest_id, nearest, measure);
    EXPECT_GE(nearest, nearest_spectral_distance_db) << tunes[i].id << " and " << nearest_id;
  }
  std::printf("median distance %.2f dB %s\n", neighbours.median_db, measure);
  EXPECT_GE(neighbours.median_db, median_spectral_distance_db);
}

TEST(TuneAlbum, EveryTuneSoundsUnlikeTheOthersInItsThirdOctaveColour) {
  expect_colours_apart(&AlbumTune::bands, {}, "over the whole tune");
}

TEST(TuneAlbum, EveryTuneSoundsUnlikeTheOthersMomentByMoment) {
  expect_colours_apart(&AlbumTune::blocks, block_bands, "by 0.2 s blocks");
}

}  // namespace
}  // namespace volmira
