#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "assets/asset_lookup.h"
#include "player/psg_tune.h"
#include "player/tune_format.h"
#include "player/ym_tune.h"
#include "tests/support/embedded_tunes.h"
#include "tests/support/tune_bytes.h"
#include "tests/support/ym_bytes.h"

namespace volmira {
namespace {

TuneRecording recording_of(const std::vector<TuneFrame>& frames) {
  const auto bytes = tune_bytes("Title", "Credit", frames);
  return tune_recording(bytes.data());
}

std::vector<uint8_t> with_psg_header(const std::vector<uint8_t>& stream) {
  // Sized once and filled in place: GCC's bounds warnings misread a vector that grows.
  const uint8_t magic[] = {'P', 'S', 'G', 0x1a};
  std::vector<uint8_t> file(psg_header_bytes + stream.size(), 0);
  std::copy(std::begin(magic), std::end(magic), file.begin());
  std::copy(stream.begin(), stream.end(), file.begin() + psg_header_bytes);
  return file;
}

// Frame f's 14 register values as a tune frame.
std::vector<TuneFrame> frames_of(const TuneRecording& recording) {
  std::vector<TuneFrame> frames(recording.frame_count);
  for (size_t f = 0; f < frames.size(); ++f) {
    for (size_t r = 0; r < tune_register_planes; ++r) frames[f][r] = recording.value(r, f);
  }
  return frames;
}

struct EmbeddedTuneExport : testing::TestWithParam<uint16_t> {
  AssetView asset = find_asset(GetParam());
  TuneRecording tune = tune_recording(asset.data);
};

TEST_P(EmbeddedTuneExport, RoundTripsThroughYmWithEveryRegisterOfEveryFrame) {
  const auto file = ym_file(tune, "Comment");
  TuneRecording back;
  ASSERT_EQ(read_ym(file.data(), file.size(), back), nullptr);
  EXPECT_EQ(back.frame_count, tune.frame_count);
  EXPECT_EQ(back.loop_frame, tune.loop_frame);
  EXPECT_EQ(back.title, tune.title);
  EXPECT_EQ(back.credit, tune.credit);
  EXPECT_TRUE(back.planes == tune.planes);
  EXPECT_EQ(tune_bytes_of(back), std::vector<uint8_t>(asset.data, asset.data + asset.size));
}

TEST_P(EmbeddedTuneExport, RoundTripsThroughPsgWithEveryRegisterOfEveryFrame) {
  const auto file = psg_file(tune);
  TuneRecording back;
  ASSERT_EQ(read_psg(file.data(), file.size(), back), nullptr);
  EXPECT_EQ(back.frame_count, tune.frame_count);
  // Register 13 comes back written exactly where the tune writes it and 255 elsewhere.
  EXPECT_TRUE(back.planes == tune.planes);
}

INSTANTIATE_TEST_SUITE_P(EveryEmbeddedTune, EmbeddedTuneExport,
                         testing::ValuesIn(embedded_tune_ids()),
                         [](const auto& info) { return std::to_string(info.param); });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(EmbeddedTuneExport);

TEST(YmExport, IsAnUncompressedInterleavedYm6File) {
  TuneFrame first{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 255};
  TuneFrame second{21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 10};
  TuneRecording tune = recording_of({first, second});
  tune.loop_frame = 1;
  const std::string header =
      std::string("YM6!LeOnArD!\0\0\0\x02\0\0\0\x01\0\0\0\x1b\x13\x40\0\x32\0\0\0\x01\0\0", 34) +
      std::string("Title\0Credit\0Comment\0", 21);
  std::vector<uint8_t> expected(header.begin(), header.end());
  for (size_t reg = 0; reg < 16; ++reg) {
    expected.push_back(reg < 14 ? first[reg] : 0);
    expected.push_back(reg < 14 ? second[reg] : 0);
  }
  for (char c : std::string("End!")) expected.push_back(static_cast<uint8_t>(c));
  EXPECT_EQ(ym_file(tune, "Comment"), expected);
}

TEST(PsgExport, WritesChangedRegistersAndEveryEnvelopeShapeThenTheFrameMarker) {
  TuneFrame first{};
  first[7] = 0x38;
  first[13] = 255;
  TuneFrame second = first;
  second[0] = 5;
  second[13] = 8;
  TuneFrame third = second;  // the same shape again restarts the envelope: written again
  TuneFrame fourth = second;
  fourth[13] = 255;
  std::vector<uint8_t> stream;
  for (uint8_t reg = 0; reg < 13; ++reg) stream.insert(stream.end(), {reg, first[reg]});
  stream.insert(stream.end(), {0xff, 0, 5, 13, 8, 0xff, 13, 8, 0xff, 0xff});
  EXPECT_EQ(psg_file(recording_of({first, second, third, fourth})), with_psg_header(stream));
}

TEST(YmImport, ReadsYm5AndYm6InterleavedOrFrameByFrame) {
  YmFrame first{}, second{};
  for (uint8_t r = 0; r < 16; ++r) {
    first[r] = r;
    second[r] = static_cast<uint8_t>(100 + r);
  }
  first[13] = 255;
  for (const char* magic : {"YM5!", "YM6!"}) {
    for (bool interleaved : {true, false}) {
      SCOPED_TRACE(std::string(magic) + (interleaved ? " interleaved" : " frame by frame"));
      YmFile ym;
      ym.magic = magic;
      ym.frames = {first, second};
      ym.interleaved = interleaved;
      ym.loop = 1;
      ym.digidrums = {{1, 2, 3}, {4}};
      ym.extra = {9, 9};
      const auto file = ym_bytes(ym);
      TuneRecording tune;
      ASSERT_EQ(read_ym(file.data(), file.size(), tune), nullptr);
      EXPECT_EQ(tune.title, "Song");
      EXPECT_EQ(tune.credit, "Author");
      EXPECT_EQ(tune.loop_frame, 1);
      ASSERT_EQ(tune.frame_count, 2u);
      for (size_t r = 0; r < 14; ++r) {
        EXPECT_EQ(tune.value(r, 0), first[r]) << "register " << r;
        EXPECT_EQ(tune.value(r, 1), second[r]) << "register " << r;
      }
    }
  }
}

// The periods stay as written: the chip plays the file at its own clock and rate.
TEST(YmImport, KeepsThePeriodsAsWrittenAndTakesTheChipClockAndFrameRate) {
  YmFrame frame{};
  frame[0] = 0xe8;  // tone A 1000
  frame[1] = 0x03;
  frame[2] = 0xff;  // tone B 4095
  frame[3] = 0x0f;
  frame[6] = 31;
  frame[11] = 0x10;  // envelope 10000
  frame[12] = 0x27;
  frame[13] = 12;
  YmFile ym;
  ym.frames = {frame};
  ym.clock = 1000000;
  ym.rate = 60;
  const auto file = ym_bytes(ym);
  TuneRecording tune;
  ASSERT_EQ(read_ym(file.data(), file.size(), tune), nullptr);
  const auto got = frames_of(tune)[0];
  for (const int reg : {0, 1, 2, 3, 6, 11, 12, 13}) EXPECT_EQ(got[reg], frame[reg]) << reg;
  EXPECT_EQ(tune.setup.clock_hz, 1000000u);
  EXPECT_EQ(tune.setup.rate.frames, 60u);
  EXPECT_EQ(tune.setup.rate.seconds, 1u);
}

struct PsgCase {
  const char* what;
  std::vector<uint8_t> stream;
  std::vector<std::vector<std::pair<int, int>>> frames;  // register, value where not 0 / 255
};

TEST(PsgImport, TakesTheFrameMarkerBeforeOrAfterAFramesWrites) {
  using F = std::vector<std::pair<int, int>>;
  const PsgCase cases[] = {
      {"marker after", {0, 1, 13, 8, 0xff, 0, 2, 0xff}, {F{{0, 1}, {13, 8}}, F{{0, 2}}}},
      {"marker before", {0xff, 0, 1, 13, 8, 0xff, 0, 2}, {F{{0, 1}, {13, 8}}, F{{0, 2}}}},
      {"before, last frame empty", {0xff, 0, 1, 0xff}, {F{{0, 1}}, F{{0, 1}}}},
      {"after, writes behind the last marker", {0, 1, 0xff, 0, 2}, {F{{0, 1}}, F{{0, 2}}}},
      {"0xFE n ends 4 × n frames",
       {0, 1, 0xfe, 1, 0, 2, 0xff},
       {F{{0, 1}}, F{{0, 1}}, F{{0, 1}}, F{{0, 1}}, F{{0, 2}}}},
      {"0xFD ends the music", {0, 1, 0xff, 0xfd, 0, 2, 0xff}, {F{{0, 1}}}},
      {"ports skipped, last write wins", {14, 9, 15, 9, 1, 3, 1, 4, 0xff}, {F{{1, 4}}}},
      {"shape 255 written sounds as 15", {13, 255, 0xff}, {F{{13, 15}}}},
      {"no stream, no frames", {}, {}},
  };
  for (const PsgCase& c : cases) {
    SCOPED_TRACE(c.what);
    const auto file = with_psg_header(c.stream);
    TuneRecording tune;
    ASSERT_EQ(read_psg(file.data(), file.size(), tune), nullptr);
    std::vector<TuneFrame> expected(c.frames.size());
    for (size_t f = 0; f < expected.size(); ++f) {
      expected[f][13] = 255;
      for (const auto& [reg, value] : c.frames[f]) expected[f][reg] = static_cast<uint8_t>(value);
    }
    EXPECT_EQ(frames_of(tune), expected);
  }
}

}  // namespace
}  // namespace volmira
