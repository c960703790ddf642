#include <gtest/gtest.h>

#include <vector>

#include "player/import/tune_file.h"
#include "player/ym_tune.h"
#include "tests/support/lha_stored.h"
#include "tests/support/ym_bytes.h"

namespace volmira {
namespace {

// Frame f of a long test file: its number in the tone period of channel A.
YmFrame numbered_frame(size_t f) {
  YmFrame frame{};
  frame[0] = static_cast<uint8_t>(f & 0xff);
  frame[1] = static_cast<uint8_t>(f >> 8 & 0x0f);
  frame[13] = 255;
  return frame;
}

YmFile numbered_ym(size_t frames, bool interleaved) {
  YmFile ym;
  ym.interleaved = interleaved;
  for (size_t f = 0; f < frames; ++f) ym.frames.push_back(numbered_frame(f));
  return ym;
}

void expect_first_frames_kept(const TuneRecording& tune) {
  ASSERT_EQ(tune.frame_count, recording_max_frames);
  for (size_t f = 0; f < tune.frame_count; ++f) {
    ASSERT_EQ(tune.value(0, f), f & 0xff) << f;
    ASSERT_EQ(tune.value(1, f), f >> 8 & 0x0f) << f;
  }
}

// The most frames a recording holds, and one more: the file at the limit is taken
// whole, the longer one gives its first 1048576 frames and counts the rest.
TEST(TuneImportLimits, AYmFileOfTheMostFramesIsTakenWholeAndALongerOneCutToThem) {
  for (const bool interleaved : {true, false}) {
    for (const size_t frames : {recording_max_frames, recording_max_frames + 1}) {
      SCOPED_TRACE(testing::Message() << frames << (interleaved ? " interleaved" : ""));
      TuneFile file;
      ASSERT_EQ(read_tune_file(ym_bytes(numbered_ym(frames, interleaved)), file), nullptr);
      EXPECT_EQ(file.kind, TuneFileKind::ym);
      EXPECT_EQ(file.recording.frames_left_out, frames - recording_max_frames);
      expect_first_frames_kept(file.recording);
    }
  }
}

TEST(TuneImportLimits, APsgFileOfTheMostFramesIsTakenWholeAndALongerOneCutToThem) {
  for (const size_t frames :
       {recording_max_frames, recording_max_frames + 1, recording_max_frames + 1020}) {
    SCOPED_TRACE(frames);
    std::vector<uint8_t> psg{'P', 'S', 'G', 0x1a, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (size_t f = 0; f < frames; ++f) {
      const YmFrame values = numbered_frame(f);
      psg.insert(psg.end(), {0, values[0], 1, values[1], 0xff});
    }
    TuneFile file;
    ASSERT_EQ(read_tune_file(psg, file), nullptr);
    EXPECT_EQ(file.kind, TuneFileKind::psg);
    EXPECT_EQ(file.recording.frames_left_out, frames - recording_max_frames);
    expect_first_frames_kept(file.recording);
  }
}

// 0xFE 255 ends 1020 frames at once: 1028 of them leave 16 frames to the limit,
// which the next 0xFE crosses, and all the frames past it are counted, those of the
// markers and that of the written frame open at the end.
TEST(TuneImportLimits, PsgFrameCountMarkersPastTheMostFramesAreCountedWhole) {
  std::vector<uint8_t> psg{'P', 'S', 'G', 0x1a, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7};
  const auto add_markers = [&psg](int count) {
    for (int i = 0; i < count; ++i) psg.insert(psg.end(), {0xfe, 0xff});
  };
  add_markers(1028);
  psg.insert(psg.end(), {0, 9});
  add_markers(3);
  psg.insert(psg.end(), {0, 11});
  TuneFile file;
  ASSERT_EQ(read_tune_file(psg, file), nullptr);
  ASSERT_EQ(file.recording.frame_count, recording_max_frames);
  EXPECT_EQ(file.recording.frames_left_out, 1028 * 1020 + 3 * 1020 + 1 - recording_max_frames);
  EXPECT_EQ(file.recording.value(0, 1028 * 1020 - 1), 7);
  EXPECT_EQ(file.recording.value(0, 1028 * 1020), 9);
  EXPECT_EQ(file.recording.value(0, recording_max_frames - 1), 9);
}

// A YM file comes out of an LHA archive as it went in, stored or packed (-lh5-), and
// a member damaged in the archive fails its checksum.
TEST(TuneImport, AnLhaMemberStoredOrPackedReadsAsThePlainFileAndADamagedOneFailsItsChecksum) {
  const std::vector<uint8_t> plain = ym_bytes(numbered_ym(3000, true));
  TuneFile expected;
  ASSERT_EQ(read_tune_file(plain, expected), nullptr);
  for (const char method : {'0', '5'}) {
    SCOPED_TRACE(method);
    std::vector<uint8_t> archive = lha_archive("a.ym", plain, method);
    TuneFile file;
    ASSERT_EQ(read_tune_file(archive, file), nullptr);
    EXPECT_EQ(file.recording.planes, expected.recording.planes);
    EXPECT_EQ(file.recording.title, expected.recording.title);
    archive[archive.size() / 2] ^= 0x10;
    EXPECT_STREQ(read_tune_file(archive, file),
                 "LHA member fails its checksum: damaged or cut short");
  }
}

// An LHA member of exactly the largest size taken in unpacks; one byte more is
// refused before it is unpacked.
TEST(TuneImportLimits, AnLhaMemberOfTheLargestSizeUnpacksAndOneByteMoreIsRefused) {
  YmFile ym = numbered_ym(recording_max_frames, true);
  const size_t without_extra = ym_bytes(ym).size();
  ASSERT_LT(without_extra, ym_largest_file_bytes);
  // The largest digidrum (its size takes 4 bytes more) and extra data fill the file
  // up to the size.
  ym.digidrums = {std::vector<uint8_t>(ym_most_digidrum_bytes, 0)};
  ym.extra.assign(ym_largest_file_bytes - without_extra - 4 - ym_most_digidrum_bytes, 0);
  ASSERT_LT(ym.extra.size(), 65535u);
  const std::vector<uint8_t> largest = ym_bytes(ym);
  ASSERT_EQ(largest.size(), ym_largest_file_bytes);
  TuneFile file;
  ASSERT_EQ(read_tune_file(lha_stored("a.ym", largest), file), nullptr);
  expect_first_frames_kept(file.recording);

  ym.extra.push_back(0);
  const char* problem = read_tune_file(lha_stored("a.ym", ym_bytes(ym)), file);
  ASSERT_NE(problem, nullptr);
  EXPECT_STREQ(problem, "LHA member would unpack to more than a tune holds");
}

}  // namespace
}  // namespace volmira
