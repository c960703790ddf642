#include "player/import/ay_tune.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/ay_file.h"
#include "player/import/tune_file.h"
#include "tests/support/ay_bytes.h"

namespace volmira {
namespace {

// An interrupt routine at 0x8001 (INIT at 0x8000 returns at once) that writes
// `value` into register `reg` every frame.
AyTestSong writing(uint8_t reg, uint8_t value, uint16_t length, uint16_t fade,
                   const std::string& name = "Song") {
  AyTestSong song;
  song.name = name;
  song.length = length;
  song.fade = fade;
  song.init = 0x8000;
  song.interrupt = 0x8001;
  song.blocks.push_back(
      {0x8000,
       {0xc9, 0x01, 0xfd, 0xff, 0x3e, reg, 0xed, 0x79, 0x06, 0xbf, 0x3e, value, 0xed, 0x79, 0xc9}});
  return song;
}

// Code that never writes the chip.
AyTestSong silent(const std::string& name) {
  AyTestSong song;
  song.name = name;
  song.length = 100;
  song.init = 0x8000;
  song.interrupt = 0x8000;
  song.blocks.push_back({0x8000, {0xc9}});
  return song;
}

AyTestFile file_of(std::vector<AyTestSong> songs) {
  AyTestFile file;
  file.songs = std::move(songs);
  return file;
}

struct Played {
  const char* problem;
  std::vector<TuneRecording> songs;
  std::vector<AySkipped> skipped;
};

Played played(const AyTestFile& file) {
  const std::vector<uint8_t> bytes = ay_bytes(file);
  Played out;
  out.problem = read_ay(bytes.data(), bytes.size(), out.songs, out.skipped);
  return out;
}

TEST(AyTune, EachSongPlaysItsLengthThenFadesItsAmplitudes) {
  const Played out = played(file_of({writing(8, 15, 4, 4)}));
  ASSERT_EQ(out.problem, nullptr);
  ASSERT_EQ(out.songs.size(), 1u);
  const TuneRecording& tune = out.songs[0];
  ASSERT_EQ(tune.frame_count, 8u);
  // Frame 0 runs the init; the routine writes from frame 1 on.
  const std::vector<int> amplitudes = {0, 15, 15, 15, 15, 11, 7, 3};
  for (size_t f = 0; f < amplitudes.size(); ++f) EXPECT_EQ(tune.value(8, f), amplitudes[f]) << f;
}

TEST(AyTune, AnEnvelopedChannelFadesAsIfAtFullVolume) {
  const Played out = played(file_of({writing(9, 0x10, 2, 2)}));
  ASSERT_EQ(out.problem, nullptr);
  const TuneRecording& tune = out.songs.at(0);
  ASSERT_EQ(tune.frame_count, 4u);
  EXPECT_EQ(tune.value(9, 1), 0x10);
  EXPECT_EQ(tune.value(9, 2), 15);
  EXPECT_EQ(tune.value(9, 3), 7);
}

TEST(AyTune, ASongWithoutALengthPlaysThreeMinutesThenFades) {
  const Played out = played(file_of({writing(8, 15, 0, 0), writing(8, 15, 0, 100)}));
  ASSERT_EQ(out.problem, nullptr);
  ASSERT_EQ(out.songs.size(), 2u);
  EXPECT_EQ(out.songs[0].frame_count, ay_unknown_length_frames + ay_unknown_length_fade_frames);
  EXPECT_EQ(out.songs[1].frame_count, ay_unknown_length_frames + 100);
  EXPECT_EQ(ay_unknown_length_frames, 9000u);  // 3 minutes at 50 frames a second
  EXPECT_EQ(out.songs[0].value(8, ay_unknown_length_frames - 1), 15);
  EXPECT_LT(out.songs[0].value(8, ay_unknown_length_frames + 125), 15);
}

TEST(AyTune, SongsComeInOrderWithTheirNamesAndTheFilesAuthor) {
  AyTestFile file = file_of({writing(8, 1, 2, 0, "First"), writing(8, 2, 2, 0, "Second")});
  file.author = "The Author";
  const Played out = played(file);
  ASSERT_EQ(out.problem, nullptr);
  ASSERT_EQ(out.songs.size(), 2u);
  EXPECT_EQ(out.songs[0].title, "First");
  EXPECT_EQ(out.songs[1].title, "Second");
  EXPECT_EQ(out.songs[0].credit, "The Author");
  EXPECT_EQ(out.songs[1].value(8, 1), 2);
}

TEST(AyTune, ASongThatNeverWritesTheChipIsSkippedWithItsName) {
  const Played out = played(file_of({silent("Quiet"), writing(8, 3, 2, 0, "Loud")}));
  ASSERT_EQ(out.problem, nullptr);
  ASSERT_EQ(out.songs.size(), 1u);
  EXPECT_EQ(out.songs[0].title, "Loud");
  ASSERT_EQ(out.skipped.size(), 1u);
  EXPECT_EQ(out.skipped[0].name, "Quiet");
  EXPECT_EQ(out.skipped[0].reason, "its code writes no sound register");

  const Played none = played(file_of({silent("Quiet")}));
  ASSERT_NE(none.problem, nullptr);
  EXPECT_EQ(std::string(none.problem), "no song of the AY file writes the sound chip");
}

TEST(AyTune, ATuneFileOfSeveralSongsGivesThemAll) {
  const std::vector<uint8_t> bytes =
      ay_bytes(file_of({silent("Quiet"), writing(8, 1, 2, 0, "A"), writing(8, 2, 2, 0, "B")}));
  TuneFile file;
  ASSERT_EQ(read_tune_file(bytes, file), nullptr);
  EXPECT_EQ(file.kind, TuneFileKind::ay);
  EXPECT_EQ(file.recording.title, "A");
  ASSERT_EQ(file.later_songs.size(), 1u);
  EXPECT_EQ(file.later_songs[0].title, "B");
  EXPECT_EQ(file.skipped_songs,
            std::vector<std::string>{"Quiet: its code writes no sound register"});
}

TEST(AyFile, DamagedContainersAreRefusedWithAReason) {
  const std::vector<uint8_t> whole = ay_bytes(file_of({writing(8, 1, 2, 0)}));
  std::vector<uint8_t> other_type = whole;
  other_type[4] = 'A';
  std::vector<uint8_t> songs_away = whole;
  songs_away[18] = 0x7f;
  std::vector<uint8_t> many_songs = whole;
  many_songs[16] = 200;
  AyTestSong no_code = writing(8, 1, 2, 0);
  no_code.blocks.clear();
  struct Refusal {
    const char* what;
    std::vector<uint8_t> bytes;
    std::string reason;
  };
  const std::vector<Refusal> refusals = {
      {"another type", other_type, "an AY file of a type other than EMUL"},
      {"a cut header", std::vector<uint8_t>(whole.begin(), whole.begin() + 12),
       "shorter than an AY header"},
      {"songs outside", songs_away, "AY song list outside the file"},
      {"more songs than the list", many_songs, "AY song list outside the file"},
      {"no code", ay_bytes(file_of({no_code})), "AY song without code to run"},
      {"cut in its block list", std::vector<uint8_t>(whole.begin(), whole.end() - 18),
       "AY block list without its end"},
  };
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.what);
    AyFile file;
    const char* problem = read_ay_file(refusal.bytes.data(), refusal.bytes.size(), file);
    ASSERT_NE(problem, nullptr);
    EXPECT_EQ(std::string(problem), refusal.reason);
  }
}

TEST(AyFile, BlocksAreCutToTheFileAndToMemory) {
  AyTestSong song = writing(8, 1, 2, 0);
  song.blocks.push_back({0xfff0, std::vector<uint8_t>(32, 0xaa)});
  const std::vector<uint8_t> bytes = ay_bytes(file_of({song}));
  AyFile file;
  ASSERT_EQ(read_ay_file(bytes.data(), bytes.size(), file), nullptr);
  ASSERT_EQ(file.songs.at(0).blocks.size(), 2u);
  EXPECT_EQ(file.songs[0].blocks[1].length, 16u);
  const std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 20);
  ASSERT_EQ(read_ay_file(cut.data(), cut.size(), file), nullptr);
  EXPECT_EQ(file.songs[0].blocks[1].length, 12u);
}

}  // namespace
}  // namespace volmira
