#include "player/stc_module.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/pt3_module.h"
#include "tests/support/tracker_bytes.h"

namespace volmira {
namespace {

struct StcCase {
  const char* what;
  StcModule module;
  uint32_t frames;
  std::vector<RegisterIs> registers;
};

// Every line at amplitude 15, tone only.
StcSample steady(uint8_t b0 = 0x0f, uint8_t b1 = 0x40, uint8_t b2 = 0) {
  return {1, std::vector<std::array<uint8_t, 3>>(32, {b0, b1, b2}), 0, 0};
}

// Channel A plays `a` with sample 1; B and C hold empty rows.
StcModule playing(std::vector<uint8_t> a, uint8_t delay = 1, StcSample sample = steady()) {
  StcModule module;
  module.delay = delay;
  module.samples.push_back(std::move(sample));
  a.insert(a.begin(), 0x61);
  const std::vector<uint8_t> empty_rows(4, 0x81);
  module.patterns.push_back({1, {std::move(a), empty_rows, empty_rows}});
  return module;
}

StcModule transposed(StcModule module, int8_t by) {
  module.positions = {{1, by}};
  return module;
}

StcModule with_ornament(StcModule module) {
  std::vector<int8_t> offsets;
  for (int i = 0; i < 32; ++i) offsets.push_back(i % 2 ? 12 : 0);
  module.ornaments.push_back({1, offsets});
  return module;
}

StcSample loud_then_quiet(uint8_t repeat_position, uint8_t repeat_length) {
  StcSample sample = steady(0x01);
  sample.lines[0] = {0x0f, 0x40, 0};
  sample.repeat_position = repeat_position;
  sample.repeat_length = repeat_length;
  return sample;
}

StcModule two_positions() {
  StcModule module = playing({0x18, 0xff}, 2);
  module.positions = {{1, 0}, {1, 12}};
  return module;
}

// Note 0x18 is C-3, note 24: period 0x3be in Sound Tracker's table, 0x1df an octave up.
const std::vector<StcCase> cases = {
    {"a note sounds its period, silent channels have tone and noise off",
     playing({0x18, 0xff}),
     1,
     {{0, 0, 0xbe}, {0, 1, 0x03}, {0, 8, 15}, {0, 7, 0x3e}, {0, 9, 0}, {0, 13, 255}}},
    {"the position's transposition moves the note",
     transposed(playing({0x18, 0xff}), 12),
     1,
     {{0, 0, 0xdf}, {0, 1, 0x01}}},
    {"an ornament moves the note line by line",
     with_ornament(playing({0x71, 0x18, 0xff}, 2)),
     2,
     {{0, 0, 0xbe}, {1, 0, 0xdf}}},
    {"a sample's deviation adds to the period",
     playing({0x18, 0xff}, 1, steady(0x1f, 0x60, 0x02)),
     1,
     {{0, 0, 0xc0}, {0, 1, 0x04}}},
    {"a sample's deviation without its sign subtracts",
     playing({0x18, 0xff}, 1, steady(0x1f, 0x40, 0x02)),
     1,
     {{0, 0, 0xbc}, {0, 1, 0x02}}},
    {"a sample's noise sets the noise period and the mixer lets it through",
     playing({0x18, 0xff}, 1, steady(0x0f, 0x05)),
     1,
     {{0, 6, 5}, {0, 7, 0x36}}},
    {"an envelope sets its shape once, its period and the envelope bit",
     playing({0x8e, 0x40, 0x18, 0xff}, 2),
     2,
     {{0, 13, 14}, {0, 11, 0x40}, {0, 12, 0}, {0, 8, 0x1f}, {1, 13, 255}}},
    {"a sample without repeat falls silent after its 32 lines",
     playing({0x18, 0xff}, 34, loud_then_quiet(0, 0)),
     34,
     {{0, 8, 15}, {31, 8, 1}, {32, 8, 0}}},
    {"a sample repeats its repeat length of lines from its repeat position",
     playing({0x18, 0xff}, 34, loud_then_quiet(0, 1)),
     34,
     {{1, 8, 1}, {32, 8, 15}, {33, 8, 15}}},
    {"a rest silences the channel", playing({0x18, 0x80, 0xff}), 2, {{0, 8, 15}, {1, 8, 0}}},
    {"a skip holds each note for more rows", playing({0xa2, 0x18, 0xff}), 2, {{1, 8, 15}}},
    {"the positions play once, each with its transposition",
     two_positions(),
     4,
     {{1, 0, 0xbe}, {2, 0, 0xdf}, {3, 0, 0xdf}}},
};

TEST(StcModule, RegisterStreamsFollowTheModulesFields) {
  for (const StcCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<uint8_t> bytes = stc_bytes(c.module);
    ASSERT_TRUE(looks_like_stc(bytes.data(), bytes.size()));
    TuneRecording tune;
    ASSERT_EQ(read_stc(bytes.data(), bytes.size(), tune), nullptr);
    ASSERT_EQ(tune.frame_count, c.frames);
    expect_registers(tune, c.registers);
  }
}

TEST(StcModule, ANameOtherThanTheCompilersIsTheTitle) {
  for (const std::string name : {"SONG BY ST COMPILE", "My Tune"}) {
    StcModule module = playing({0x18, 0xff});
    module.name = name;
    const std::vector<uint8_t> bytes = stc_bytes(module);
    TuneRecording tune;
    ASSERT_EQ(read_stc(bytes.data(), bytes.size(), tune), nullptr);
    EXPECT_EQ(tune.title, name == "My Tune" ? "My Tune" : "");
    EXPECT_EQ(tune.setup.clock_hz, 1773400u);
    EXPECT_EQ(tune.setup.volumes, ChipVolumes::ay);
  }
}

TEST(StcModule, OnlyItsLayoutTellsAModule) {
  const std::vector<uint8_t> module = stc_bytes(playing({0x18, 0xff}));
  std::vector<uint8_t> moved_ornaments = module;
  ++moved_ornaments[3];
  const std::vector<uint8_t> pt3 = pt3_bytes(Pt3Module{});
  EXPECT_TRUE(looks_like_stc(module.data(), module.size()));
  EXPECT_FALSE(looks_like_stc(moved_ornaments.data(), moved_ornaments.size()));
  EXPECT_FALSE(looks_like_stc(pt3.data(), pt3.size()));
  EXPECT_FALSE(looks_like_stc(module.data(), 100));
}

TEST(StcModule, DamagedModulesAreRefusedWithAReason) {
  std::vector<uint8_t> bytes = stc_bytes(playing({0x18, 0xff}));
  const size_t list = bytes[5] | bytes[6] << 8;
  bytes[list + 1] = 0xff;
  bytes[list + 2] = 0xff;
  TuneRecording tune;
  const char* problem = read_stc(bytes.data(), bytes.size(), tune);
  ASSERT_NE(problem, nullptr);
  EXPECT_EQ(std::string(problem), "STC module whose pointers lead past the end of the file");
}

}  // namespace
}  // namespace volmira
