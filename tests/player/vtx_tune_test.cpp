#include "player/import/vtx_tune.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "player/import/tune_file.h"
#include "tests/support/heap_counting.h"
#include "tests/support/lh5_streams.h"
#include "tests/support/vtx_bytes.h"

namespace volmira {
namespace {

// Frame f of a test file: every register a different value, changing from frame to
// frame (register 13 a shape, or 255 for none written).
YmFrame varied_frame(size_t f) {
  YmFrame frame{};
  for (size_t reg = 0; reg < 13; ++reg) frame[reg] = static_cast<uint8_t>(f * 7 + reg * 31 + 1);
  frame[13] = f % 5 == 0 ? static_cast<uint8_t>(f % 16) : 255;
  return frame;
}

std::vector<YmFrame> varied_frames(size_t count) {
  std::vector<YmFrame> frames;
  for (size_t f = 0; f < count; ++f) frames.push_back(varied_frame(f));
  return frames;
}

// The recording holds the first frames of `frames`, register by register.
void expect_frames(const TuneRecording& tune, const std::vector<YmFrame>& frames, size_t kept) {
  ASSERT_EQ(tune.frame_count, kept);
  std::vector<uint8_t> expected;
  for (size_t reg = 0; reg < tune_register_planes; ++reg) {
    for (size_t f = 0; f < kept; ++f) expected.push_back(frames[f][reg]);
  }
  const auto differ = std::mismatch(tune.planes.begin(), tune.planes.end(), expected.begin());
  ASSERT_EQ(tune.planes.size(), expected.size());
  EXPECT_TRUE(differ.first == tune.planes.end())
      << "register " << (differ.first - tune.planes.begin()) / kept << ", frame "
      << (differ.first - tune.planes.begin()) % kept;
}

void expect_frames(const TuneRecording& tune, const std::vector<YmFrame>& frames) {
  expect_frames(tune, frames, frames.size());
}

const char* read(const VtxFile& vtx, TuneRecording& tune) {
  const std::vector<uint8_t> bytes = vtx_bytes(vtx);
  return read_vtx(bytes.data(), bytes.size(), tune);
}

// The mode byte's layouts in their order, the magic's volume table, and the clock and
// rate as written.
TEST(VtxTune, TheHeaderGivesTheSetupLoopAndTexts) {
  struct Case {
    std::string magic;
    uint8_t mode;
    uint32_t clock;
    uint8_t rate;
    StereoLayout layout;
    ChipVolumes volumes;
  };
  const Case cases[] = {
      {"ay", 0, 1773400, 50, StereoLayout::mono, ChipVolumes::ay},
      {"ym", 1, 2000000, 50, StereoLayout::abc, ChipVolumes::ym},
      {"ay", 2, 1000000, 50, StereoLayout::acb, ChipVolumes::ay},
      {"ay", 3, 1773400, 60, StereoLayout::bac, ChipVolumes::ay},
      {"ym", 4, 1773400, 100, StereoLayout::bca, ChipVolumes::ym},
      {"ay", 5, 1750000, 48, StereoLayout::cab, ChipVolumes::ay},
      // Bits above the layout's are not its.
      {"ay", 0xf6, 1773400, 50, StereoLayout::cba, ChipVolumes::ay},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.magic + " mode " + std::to_string(c.mode));
    VtxFile vtx;
    vtx.magic = c.magic;
    vtx.mode = c.mode;
    vtx.clock = c.clock;
    vtx.rate = c.rate;
    vtx.loop = 3;
    vtx.year = 1997;
    vtx.frames = varied_frames(10);
    TuneRecording tune;
    ASSERT_EQ(read(vtx, tune), nullptr);
    EXPECT_EQ(tune.setup.clock_hz, c.clock);
    EXPECT_EQ(tune.setup.rate.frames, c.rate);
    EXPECT_EQ(tune.setup.rate.seconds, 1u);
    EXPECT_EQ(tune.setup.layout, c.layout);
    EXPECT_EQ(tune.setup.volumes, c.volumes);
    EXPECT_EQ(tune.title, "Song");
    EXPECT_EQ(tune.credit, "Author, 1997");
    EXPECT_EQ(tune.comment, "Comment");
    EXPECT_EQ(tune.loop_frame, 3u);
    EXPECT_EQ(tune.frames_left_out, 0u);
    // Periods and every other register as written, at any clock.
    expect_frames(tune, vtx.frames);
  }
}

TEST(VtxTune, TheCreditLineIsTheAuthorWithTheYearWhenThereIsOne) {
  struct Case {
    std::string author;
    uint16_t year;
    std::string credit;
  };
  for (const Case& c : {Case{"Author", 0, "Author"}, Case{"", 1989, "1989"}, Case{"", 0, ""}}) {
    VtxFile vtx;
    vtx.author = c.author;
    vtx.year = c.year;
    vtx.frames = varied_frames(1);
    TuneRecording tune;
    ASSERT_EQ(read(vtx, tune), nullptr);
    EXPECT_EQ(tune.credit, c.credit);
  }
}

// The loop frame is the file's while it is one of its frames, else the first; and
// the frames come in their places, from a stream of one block or, for 6000 frames
// (84000 bytes), of two.
TEST(VtxTune, TheLoopFrameIsTheFilesWithinItsFramesElseTheFirst) {
  struct Case {
    size_t frames;
    uint16_t loop;
    uint32_t loop_frame;
  };
  for (const Case& c : {Case{4, 3, 3}, Case{4, 4, 0}, Case{6000, 5999, 5999}}) {
    SCOPED_TRACE(testing::Message() << c.frames << " frames, loop " << c.loop);
    VtxFile vtx;
    vtx.frames = varied_frames(c.frames);
    vtx.loop = c.loop;
    TuneRecording tune;
    ASSERT_EQ(read(vtx, tune), nullptr);
    EXPECT_EQ(tune.loop_frame, c.loop_frame);
    expect_frames(tune, vtx.frames);
  }
}

// The most frames a recording holds are taken whole; of a longer file the first are
// kept and the rest counted.
TEST(VtxTuneLimits, AFileOfTheMostFramesIsTakenWholeAndALongerOneCutToThem) {
  for (const size_t frames : {recording_max_frames, recording_max_frames + 1}) {
    SCOPED_TRACE(frames);
    VtxFile vtx;
    vtx.frames = varied_frames(frames);
    TuneRecording tune;
    ASSERT_EQ(read(vtx, tune), nullptr);
    EXPECT_EQ(tune.frames_left_out, frames - recording_max_frames);
    expect_frames(tune, vtx.frames, recording_max_frames);
  }
}

// A tail shorter than a frame is no frame.
TEST(VtxTune, ATailShorterThanAFrameIsLeftOut) {
  VtxFile vtx;
  vtx.frames = varied_frames(3);
  vtx.tail = {1, 2, 3, 4, 5};
  TuneRecording tune;
  ASSERT_EQ(read(vtx, tune), nullptr);
  expect_frames(tune, vtx.frames);
}

// A file of the largest declared size unpacks whole, 64 MiB of frames laid into the
// most a recording holds, the rest counted; one byte more is refused from the header
// alone, before anything is allocated or unpacked.
TEST(VtxTuneLimits, TheLargestDeclaredSizeUnpacksAndOneByteMoreIsRefusedBeforeAnyAllocation) {
  VtxFile vtx;
  vtx.declared_bytes = vtx_largest_data_bytes;
  std::vector<uint8_t> largest = vtx_bytes(vtx);
  const std::vector<uint8_t> zeros = lh5_zeros(vtx_largest_data_bytes);
  largest.insert(largest.end(), zeros.begin(), zeros.end());
  TuneRecording tune;
  ASSERT_EQ(read_vtx(largest.data(), largest.size(), tune), nullptr);
  EXPECT_EQ(tune.frame_count, recording_max_frames);
  EXPECT_EQ(tune.frames_left_out,
            vtx_largest_data_bytes / tune_register_planes - recording_max_frames);
  EXPECT_EQ(static_cast<size_t>(std::count(tune.planes.begin(), tune.planes.end(), 0)),
            tune.planes.size());

  // The same stream short of its last byte.
  vtx.declared_bytes = vtx_largest_data_bytes;
  std::vector<uint8_t> cut = vtx_bytes(vtx);
  const std::vector<uint8_t> fewer = lh5_zeros(vtx_largest_data_bytes - 257);
  cut.insert(cut.end(), fewer.begin(), fewer.end());
  EXPECT_STREQ(read_vtx(cut.data(), cut.size(), tune),
               "VTX frames end before their declared size: damaged or cut short");

  vtx.declared_bytes = vtx_largest_data_bytes + 1;
  const std::vector<uint8_t> bytes = vtx_bytes(vtx);
  const char* problem = nullptr;
  EXPECT_EQ(allocations_in([&] { problem = read_vtx(bytes.data(), bytes.size(), tune); }), 0u);
  EXPECT_STREQ(problem, "VTX frames would unpack to more than 64 MiB");
}

TEST(VtxTune, BadFilesAreRefusedWithTheirReason) {
  VtxFile good;
  good.frames = varied_frames(20);
  const std::vector<uint8_t> whole = vtx_bytes(good);
  const auto changed = [&good](auto change) {
    VtxFile vtx = good;
    change(vtx);
    return vtx_bytes(vtx);
  };
  const auto cut = [&whole](size_t size) {
    return std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<long>(size));
  };
  struct Case {
    std::vector<uint8_t> bytes;
    const char* problem;
  };
  const Case cases[] = {
      {{'Y', 'M', '5', '!'}, "wrong magic, not \"ay\" or \"ym\""},
      {cut(15), "shorter than a VTX header"},
      {changed([](VtxFile& v) { v.mode = 7; }),
       "VTX stereo layout other than mono, ABC, ACB, BAC, BCA, CAB and CBA"},
      {changed([](VtxFile& v) { v.clock = 0; }), "chip clock below 100 kHz, the slowest played"},
      {changed([](VtxFile& v) { v.rate = 0; }), "frame rate below 10 Hz, the slowest played"},
      {cut(vtx_header_bytes + 20), "VTX texts without a terminating 0 byte"},
      {cut(whole.size() - 40), "VTX frames end before their declared size: damaged or cut short"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.problem);
    TuneRecording tune;
    EXPECT_STREQ(read_vtx(c.bytes.data(), c.bytes.size(), tune), c.problem);
  }
}

// A tune file reader takes VTX files by their magic.
TEST(VtxTune, ATuneFileOfVtxIsReadAsOne) {
  VtxFile vtx;
  vtx.magic = "ym";
  vtx.frames = varied_frames(30);
  const std::vector<uint8_t> bytes = vtx_bytes(vtx);
  EXPECT_TRUE(looks_like_tune_file(bytes.data(), bytes.size()));
  TuneFile file;
  ASSERT_EQ(read_tune_file(bytes, file), nullptr);
  EXPECT_EQ(file.kind, TuneFileKind::vtx);
  expect_frames(file.recording, vtx.frames);
}

}  // namespace
}  // namespace volmira
