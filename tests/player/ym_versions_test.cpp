// Every YM version the chip can play, from small files written here: the headerless
// YM2, YM3 and YM3b for an Atari ST, YM4's header without a clock, YM5 and YM6 with
// theirs; and the sample formats, refused with a reason of their own.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "player/import/tune_file.h"
#include "player/ym_tune.h"
#include "tests/support/ym_bytes.h"

namespace volmira {
namespace {

// Frame f, register r of the test files: a value that names both.
uint8_t value_at(size_t frame, size_t reg) {
  return static_cast<uint8_t>(frame * 16 + reg);
}

std::vector<uint8_t> bytes_of(const std::string& text) {
  return {text.begin(), text.end()};
}

// The magic, then 14 planes of `frames` bytes each.
std::vector<uint8_t> headerless_ym(const std::string& magic, size_t frames) {
  std::vector<uint8_t> out = bytes_of(magic);
  for (size_t reg = 0; reg < 14; ++reg) {
    for (size_t frame = 0; frame < frames; ++frame) out.push_back(value_at(frame, reg));
  }
  return out;
}

void expect_frames(const TuneRecording& tune, size_t frames) {
  ASSERT_EQ(tune.frame_count, frames);
  for (size_t frame = 0; frame < frames; ++frame) {
    for (size_t reg = 0; reg < 14; ++reg) {
      ASSERT_EQ(tune.value(reg, frame), value_at(frame, reg)) << frame << ", " << reg;
    }
  }
}

void expect_atari_setup(const TuneRecording& tune) {
  EXPECT_EQ(tune.setup.clock_hz, 2000000u);
  EXPECT_EQ(tune.setup.rate.frames, 50u);
  EXPECT_EQ(tune.setup.rate.seconds, 1u);
}

TEST(YmVersions, YmTwoAndThreeAreFourteenPlanesForAnAtariChip) {
  for (const char* magic : {"YM2!", "YM3!"}) {
    SCOPED_TRACE(magic);
    std::vector<uint8_t> file = headerless_ym(magic, 5);
    file.push_back(0);  // a byte short of another frame is no frame
    TuneRecording tune;
    ASSERT_EQ(read_ym(file.data(), file.size(), tune), nullptr);
    expect_frames(tune, 5);
    expect_atari_setup(tune);
    EXPECT_EQ(tune.loop_frame, 0u);
  }
}

TEST(YmVersions, YmThreeBEndsWithItsLoopFrame) {
  std::vector<uint8_t> file = headerless_ym("YM3b", 6);
  file.insert(file.end(), {4, 0, 0, 0});
  TuneRecording tune;
  ASSERT_EQ(read_ym(file.data(), file.size(), tune), nullptr);
  expect_frames(tune, 6);
  expect_atari_setup(tune);
  EXPECT_EQ(tune.loop_frame, 4u);
  // A loop frame that is no frame of the tune loops from the start.
  file[file.size() - 4] = 6;
  ASSERT_EQ(read_ym(file.data(), file.size(), tune), nullptr);
  EXPECT_EQ(tune.loop_frame, 0u);
  const std::vector<uint8_t> cut = bytes_of("YM3b\x01\x02");
  EXPECT_STREQ(read_ym(cut.data(), cut.size(), tune), "YM3b file without its loop frame");
}

// A YM5's loop frame is one of its frames, or the tune loops from its start: one
// equal to the frame count is none.
TEST(YmVersions, AYmFiveLoopsFromAFrameOfItsOwn) {
  YmFile ym;
  ym.frames.assign(4, YmFrame{});
  for (const auto& [loop, kept] : {std::pair{3u, 3u}, std::pair{4u, 0u}, std::pair{9u, 0u}}) {
    ym.loop = loop;
    const std::vector<uint8_t> file = ym_bytes(ym);
    TuneRecording tune;
    ASSERT_EQ(read_ym(file.data(), file.size(), tune), nullptr);
    EXPECT_EQ(tune.loop_frame, kept) << "loop " << loop;
  }
}

// YM4: "LeOnArD!", frames, attributes, a 32-bit digidrum count and the loop frame;
// no clock or rate, then the drums, texts and 16-register frames.
std::vector<uint8_t> ym4_file(size_t frames, bool interleaved) {
  std::vector<uint8_t> out = bytes_of("YM4!LeOnArD!");
  put_big(out, static_cast<uint32_t>(frames), 4);
  put_big(out, interleaved ? 1 : 0, 4);
  put_big(out, 1, 4);  // one digidrum
  put_big(out, 2, 4);  // loop frame
  put_big(out, 3, 4);
  out.insert(out.end(), {0x10, 0x80, 0xff});
  for (const char* text : {"Four", "Writer", "Note"}) {
    out.insert(out.end(), text, text + std::strlen(text) + 1);
  }
  for (size_t i = 0; i < 16 * frames; ++i) {
    const size_t frame = interleaved ? i % frames : i / 16;
    const size_t reg = interleaved ? i / frames : i % 16;
    out.push_back(value_at(frame, reg));
  }
  const std::string end = "End!";
  out.insert(out.end(), end.begin(), end.end());
  return out;
}

TEST(YmVersions, YmFourHasAHeaderWithoutClockOrRate) {
  for (const bool interleaved : {true, false}) {
    SCOPED_TRACE(interleaved);
    const std::vector<uint8_t> file = ym4_file(4, interleaved);
    TuneRecording tune;
    ASSERT_EQ(read_ym(file.data(), file.size(), tune), nullptr);
    expect_frames(tune, 4);
    expect_atari_setup(tune);
    EXPECT_EQ(tune.loop_frame, 2u);
    EXPECT_EQ(tune.title, "Four");
    EXPECT_EQ(tune.credit, "Writer");
    EXPECT_EQ(tune.comment, "Note");
  }
}

TEST(YmVersions, FivesAndSixesNameTheirClockAndRate) {
  for (const char* magic : {"YM5!", "YM6!"}) {
    SCOPED_TRACE(magic);
    YmFile ym;
    ym.magic = magic;
    ym.clock = 1000000;
    ym.rate = 200;
    ym.frames.assign(3, YmFrame{});
    const std::vector<uint8_t> file = ym_bytes(ym);
    TuneRecording tune;
    ASSERT_EQ(read_ym(file.data(), file.size(), tune), nullptr);
    EXPECT_EQ(tune.frame_count, 3u);
    EXPECT_EQ(tune.setup.clock_hz, 1000000u);
    EXPECT_EQ(tune.setup.rate.frames, 200u);
  }
}

TEST(YmVersions, SampleFormatsAndUnknownVersionsAreRefusedWithTheirReason) {
  struct Case {
    const char* magic;
    const char* reason;
  };
  for (const Case c : {Case{"MIX1", "a YM sample remix (MIX): no chip registers"},
                       Case{"YMT1", "a YM tracker module (YMT): no chip registers"},
                       Case{"YMT2", "a YM tracker module (YMT): no chip registers"},
                       Case{"YM1!", "a YM version other than YM2 to YM6"},
                       Case{"YM7!", "a YM version other than YM2 to YM6"}}) {
    SCOPED_TRACE(c.magic);
    std::vector<uint8_t> file = bytes_of(c.magic);
    file.resize(64, 0);
    TuneFile read;
    EXPECT_STREQ(read_tune_file(file, read), c.reason);
  }
}

// The most digidrums and the most sample bytes are taken; one drum or one byte more
// is refused before any is kept.
TEST(YmLimits, TheMostDigidrumsAndSampleBytesAreTakenAndOneMoreIsRefused) {
  struct Case {
    std::vector<std::vector<uint8_t>> drums;
    const char* problem;
  };
  const std::vector<uint8_t> half(ym_most_digidrum_bytes / 2, 1);
  const Case cases[] = {
      {std::vector<std::vector<uint8_t>>(ym_most_digidrums, {1}), nullptr},
      {std::vector<std::vector<uint8_t>>(ym_most_digidrums + 1, {1}),
       "YM file of more than 256 digidrums"},
      {{half, half}, nullptr},
      {{half, half, {1}}, "YM digidrums of more than 2 MiB in all"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drums.size());
    YmFile ym;
    ym.magic = "YM6!";
    ym.frames.assign(2, YmFrame{});
    ym.digidrums = c.drums;
    const std::vector<uint8_t> file = ym_bytes(ym);
    TuneRecording tune;
    const char* problem = read_ym(file.data(), file.size(), tune);
    if (c.problem) {
      EXPECT_STREQ(problem, c.problem);
    } else {
      EXPECT_EQ(problem, nullptr) << problem;
      EXPECT_EQ(tune.effects.digidrums.size(), c.drums.size());
    }
  }
}

}  // namespace
}  // namespace volmira
