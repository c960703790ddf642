#include "player/pt3_module.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/tracker_note_tables.h"
#include "tests/support/tracker_bytes.h"

namespace volmira {
namespace {

struct Pt3Case {
  const char* what;
  Pt3Module module;
  uint32_t frames;
  std::vector<RegisterIs> registers;
};

// Channel A plays `a`; B and C hold empty rows.
Pt3Module playing(std::vector<uint8_t> a, uint8_t delay = 1) {
  Pt3Module module;
  module.delay = delay;
  module.patterns.push_back(Pt3Pattern{{std::move(a), {0xd0}, {0xd0}}});
  return module;
}

Pt3Module with(Pt3Module module, char version) {
  module.version = version;
  return module;
}

Pt3Module with_sample(Pt3Module module, std::vector<uint8_t> sample) {
  module.samples.resize(2);
  module.samples[1] = std::move(sample);
  return module;
}

Pt3Module with_ornament(Pt3Module module, std::vector<uint8_t> ornament) {
  module.ornaments.resize(2);
  module.ornaments[1] = std::move(ornament);
  return module;
}

Pt3Module looping() {
  Pt3Module module = playing({0x68, 0x00}, 2);
  module.patterns.push_back(Pt3Pattern{{{0x74, 0x00}, {0xd0}, {0xd0}}});
  module.positions = {0, 1};
  module.loop = 1;
  return module;
}

Pt3Module channel_b_without_noise() {
  Pt3Module module = playing({0xd0, 0x00});
  module.patterns[0][1] = {0x68};
  return module;
}

// Note 0x68 is C-3, note 24: in the ASM table (2) period 0x344, an octave up 0x1a2.
const std::vector<Pt3Case> cases = {
    {"a note sounds its period at full amplitude, tone on and noise off",
     playing({0x68, 0x00}),
     1,
     {{0, 0, 0x44}, {0, 1, 0x03}, {0, 7, 0x08}, {0, 8, 15}, {0, 6, 0}, {0, 13, 255}}},
    {"the delay holds a row for its frames", playing({0x68, 0x00}, 3), 3, {{2, 0, 0x44}}},
    {"a volume scales the amplitude: 8 of 15", playing({0xc8, 0x68, 0x00}), 1, {{0, 8, 8}}},
    {"3.5 scales full volume to 15", with(playing({0xcf, 0x68, 0x00}), '5'), 1, {{0, 8, 15}}},
    {"3.4 and before use the older volume table: 14",
     with(playing({0xcf, 0x68, 0x00}), '4'),
     1,
     {{0, 8, 14}}},
    {"3.3 plays the older Pro Tracker tuning",
     [] {
       Pt3Module module = with(playing({0x50, 0x00}), '3');
       module.note_table = 0;
       return module;
     }(),
     1,
     {{0, 0, 0x21}, {0, 1, 0x0c}}},
    {"3.4 plays the later Pro Tracker tuning",
     [] {
       Pt3Module module = with(playing({0x50, 0x00}), '4');
       module.note_table = 0;
       return module;
     }(),
     1,
     {{0, 0, 0x22}, {0, 1, 0x0c}}},
    {"an ornament moves the note each frame",
     with_ornament(playing({0x41, 0x68, 0x00}, 2), {0, 2, 0, 12}),
     2,
     {{0, 0, 0x44}, {0, 1, 0x03}, {1, 0, 0xa2}, {1, 1, 0x01}}},
    {"a sample's tone offset accumulates and its lines loop",
     with_sample(playing({0x68, 0x00}, 3), {0, 2, 0x00, 0xcf, 1, 0, 0x00, 0xcf, 1, 0}),
     3,
     {{0, 0, 0x45}, {1, 0, 0x46}, {2, 0, 0x47}}},
    {"a sample's amplitude slides up each frame",
     with_sample(playing({0x68, 0x00}, 3), {0, 1, 0xc0, 0x8c, 0, 0}),
     3,
     {{0, 8, 13}, {1, 8, 14}, {2, 8, 15}}},
    {"a glissando slides the tone by its step every delay frames",
     playing({0x01, 0x68, 0x01, 0x02, 0x00, 0x00}, 3),
     3,
     {{0, 0, 0x44}, {1, 0, 0x46}, {2, 0, 0x48}}},
    {"before 3.7 a glissando of delay 0 does not move",
     with(playing({0x01, 0x68, 0x00, 0x02, 0x00, 0x00}, 3), '6'),
     3,
     {{1, 0, 0x44}, {2, 0, 0x44}}},
    {"from 3.7 a glissando of delay 0 moves once",
     with(playing({0x01, 0x68, 0x00, 0x02, 0x00, 0x00}, 3), '7'),
     3,
     {{1, 0, 0x46}, {2, 0, 0x46}}},
    {"a portamento slides to the new note and stops on it",
     playing({0x68, 0x02, 0x74, 0x01, 0x00, 0x00, 100, 0x00, 0x00}, 6),
     12,
     {{5, 0, 0x44},
      {6, 0, 0x44},
      {7, 0, 0xe0},
      {8, 0, 0x7c},
      {9, 0, 0x18},
      {10, 0, 0xb4},
      {10, 1, 0x01},
      {11, 0, 0xa2},
      {11, 1, 0x01}}},
    {"an envelope sets its shape once, its period and the envelope bit",
     playing({0x1e, 0x01, 0x23, 0x02, 0x68, 0x00}, 2),
     2,
     {{0, 13, 14}, {0, 11, 0x23}, {0, 12, 0x01}, {0, 8, 0x1f}, {1, 13, 255}, {1, 8, 0x1f}}},
    {"an envelope slide adds to the period every delay frames",
     playing({0x1e, 0x01, 0x00, 0x02, 0x08, 0x68, 0x01, 0x10, 0x00, 0x00}, 3),
     3,
     {{0, 11, 0x00}, {1, 11, 0x10}, {2, 11, 0x20}, {2, 12, 0x01}}},
    {"the noise base and a sample's noise offset make the noise period",
     with_sample(playing({0x25, 0x68, 0x00}), {0, 1, 0x06, 0x0f, 0, 0}),
     1,
     {{0, 6, 8}, {0, 7, 0x00}}},
    {"a skip holds each note for that many rows",
     playing({0xb1, 0x02, 0x68, 0x00}),
     2,
     {{1, 0, 0x44}}},
    {"a delay command changes the delay", playing({0x09, 0x68, 0x04, 0x00}), 4, {{3, 0, 0x44}}},
    {"on-off switches the channel on and off by its delays",
     playing({0x05, 0x68, 0x01, 0x02, 0x00}, 5),
     5,
     {{0, 8, 15}, {1, 8, 0}, {2, 8, 0}, {3, 8, 15}, {4, 8, 0}}},
    {"a rest silences the channel", playing({0x68, 0xc0, 0x00}), 2, {{0, 8, 15}, {1, 8, 0}}},
    {"the positions play once, up to the loop",
     looping(),
     4,
     {{1, 0, 0x44}, {2, 0, 0xa2}, {3, 0, 0xa2}}},
    {"channel B has its own period, amplitude and mixer bits",
     channel_b_without_noise(),
     1,
     {{0, 2, 0x44}, {0, 3, 0x03}, {0, 9, 15}, {0, 8, 0}, {0, 7, 0x10}}},
};

TEST(Pt3Module, RegisterStreamsFollowTheModulesFields) {
  for (const Pt3Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<uint8_t> bytes = pt3_bytes(c.module);
    ASSERT_TRUE(looks_like_pt3(bytes.data(), bytes.size()));
    TuneRecording tune;
    ASSERT_EQ(read_pt3(bytes.data(), bytes.size(), tune), nullptr);
    ASSERT_EQ(tune.frame_count, c.frames);
    expect_registers(tune, c.registers);
  }
}

// Rows of 255 lines of 255 frames: longer songs than the disk's own tunes hold are
// kept whole, up to replay_max_frames, where a song is cut and says so.
TEST(Pt3Module, LongSongsAreKeptWholeUpToTheReplaysLimit) {
  struct Long {
    int rows;
    uint32_t frames;
    std::string notice;
  };
  for (const Long& c : {Long{2, 2 * 255 * 255, ""},
                        Long{5, 262140, "plays its first 262140 frames, where the song goes on"}}) {
    SCOPED_TRACE(c.rows);
    std::vector<uint8_t> a{0xb1, 0xff};
    a.insert(a.end(), c.rows, 0x68);
    a.push_back(0x00);
    std::vector<uint8_t> empty{0xb1, 0xff};
    empty.insert(empty.end(), c.rows, 0xd0);
    Pt3Module module = playing(a, 255);
    module.patterns[0][1] = module.patterns[0][2] = empty;
    const std::vector<uint8_t> bytes = pt3_bytes(module);
    TuneRecording tune;
    ASSERT_EQ(read_pt3(bytes.data(), bytes.size(), tune), nullptr);
    EXPECT_EQ(tune.frame_count, c.frames);
    EXPECT_EQ(tune.notice, c.notice);
    EXPECT_EQ(tune.value(0, c.frames - 1), 0x44);
  }
}

TEST(Pt3Module, NameAuthorAndLoopFrameComeFromTheModule) {
  Pt3Module module = looping();
  module.name = "Some Song";
  module.author = "Someone";
  const std::vector<uint8_t> bytes = pt3_bytes(module);
  TuneRecording tune;
  ASSERT_EQ(read_pt3(bytes.data(), bytes.size(), tune), nullptr);
  EXPECT_EQ(tune.title, "Some Song");
  EXPECT_EQ(tune.credit, "Someone");
  EXPECT_EQ(tune.loop_frame, 2);
  EXPECT_EQ(tune.notice, "");
  // The ZX Spectrum 128's chip, an AY-3-8912 at 1773400 Hz, 50 frames a second.
  EXPECT_EQ(tune.setup.clock_hz, 1773400u);
  EXPECT_EQ(tune.setup.volumes, ChipVolumes::ay);
  EXPECT_EQ(tune.setup.rate.frames, 50u);
}

TEST(Pt3Module, VortexTrackerModulesAreRead) {
  Pt3Module module = playing({0x68, 0x00});
  module.magic = "Vortex Tracker II 1.0 module: ";
  const std::vector<uint8_t> bytes = pt3_bytes(module);
  TuneRecording tune;
  ASSERT_EQ(read_pt3(bytes.data(), bytes.size(), tune), nullptr);
  EXPECT_EQ(tune.frame_count, 1u);
}

TEST(Pt3Module, ATurboSoundFilePlaysItsFirstModuleAndSaysSo) {
  std::vector<uint8_t> bytes = pt3_bytes(playing({0x68, 0x00}, 2));
  const std::vector<uint8_t> second = pt3_bytes(playing({0x74, 0x00}, 5));
  bytes.insert(bytes.end(), second.begin(), second.end());
  TuneRecording tune;
  ASSERT_EQ(read_pt3(bytes.data(), bytes.size(), tune), nullptr);
  EXPECT_EQ(tune.frame_count, 2u);
  EXPECT_EQ(tune.value(0, 0), 0x44);
  EXPECT_EQ(tune.notice, "TurboSound: plays the first of its two modules");
}

TEST(Pt3Module, DamagedModulesAreRefusedWithAReason) {
  const std::vector<uint8_t> whole = pt3_bytes(playing({0x68, 0x00}));
  struct Refusal {
    const char* what;
    std::vector<uint8_t> bytes;
    std::string reason;
  };
  std::vector<uint8_t> wild_pattern = whole;
  const size_t table = wild_pattern[103] | wild_pattern[104] << 8;
  wild_pattern[table] = 0xff;
  wild_pattern[table + 1] = 0xff;
  std::vector<uint8_t> no_positions = whole;
  no_positions[201] = 0xff;
  const std::vector<Refusal> refusals = {
      {"a pattern past the end", wild_pattern,
       "PT3 module whose pointers lead past the end of the file"},
      {"no positions", no_positions, "PT3 module without a row to play"},
      {"a cut header", std::vector<uint8_t>(whole.begin(), whole.begin() + 150),
       "shorter than a PT3 header"},
  };
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.what);
    TuneRecording tune;
    const char* problem = read_pt3(refusal.bytes.data(), refusal.bytes.size(), tune);
    ASSERT_NE(problem, nullptr);
    EXPECT_EQ(std::string(problem), refusal.reason);
  }
}

TEST(TrackerNoteTables, TablesHalveEachOctaveAndKeepSoundTrackersFault) {
  const NoteTable& st = sound_tracker_note_table();
  EXPECT_EQ(st[0], 0xef8);
  EXPECT_EQ(st[12], 0x77c);
  EXPECT_EQ(st[23], 0x3fd);  // out of tune, as the tracker has it
  EXPECT_EQ(st[35], 0x1f8);  // halved from the true note below it
  EXPECT_EQ(&pt3_note_table(1, 6), &st);
  EXPECT_EQ(pt3_note_table(2, 6)[13], 0x62a);
  EXPECT_EQ(pt3_note_table(3, 6)[0], 0xcda);
  EXPECT_EQ(pt3_note_table(0, 3)[0], 0xc21);
  EXPECT_EQ(pt3_note_table(0, 4)[0], 0xc22);
  EXPECT_EQ(pt3_note_table(7, 6)[0], 0xc22);
}

}  // namespace
}  // namespace volmira
