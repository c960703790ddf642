/*
 * Drives the MusicPlayer loader with tunes assembled by tune_bytes, then reads the player's public
 * state back. Tune bytes are a header with a magic and a 16-bit frame count, two zero-terminated
 * texts, and the register planes. The player copies the texts into its own 255-byte buffers but
 * points into the caller's bytes for the planes, so most tests keep the vector alive while they
 * look. The TuneFormat tests give raw bytes to tune_format_problem, which answers null for a good
 * tune or a message naming the fault.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "assets/asset_lookup.h"
#include "player/tune_format.h"
#include "sound/music_player.h"
#include "tests/support/embedded_tunes.h"
#include "tests/support/fake_sound_device.h"
#include "tests/support/tune_bytes.h"

namespace volmira {
namespace {

// The player is built from the device, so the device has to be declared first. Destruction runs in
// reverse, which ends the player while the device still exists.
struct TuneLoader : testing::Test {
  FakeSoundDevice device;
  std::unique_ptr<MusicPlayer> player = std::make_unique<MusicPlayer>(device);
};

// The whole 255-byte text buffer: exactly `text`, the rest 0.
void expect_text_buffer(const char (&buffer)[255], const std::string& text) {
  // 254 characters and the terminator fill the 255 bytes. The loop below starts at the terminator,
  // so a byte left over from an earlier, longer text is caught too.
  ASSERT_LE(text.size(), 254u);
  EXPECT_EQ(std::string(buffer), text);
  for (size_t i = text.size(); i < sizeof buffer; ++i) {
    ASSERT_EQ(buffer[i], 0) << "byte " << i << " after \"" << text << "\"";
  }
}

TEST_F(TuneLoader, ResetLeavesNoTune) {
  // The tune bytes live only to the end of this statement. After it the test looks at pointers and
  // copied text, never at the planes themselves.
  player->load_tune_data(tune_bytes("Title", "Credit", repeated({}, 3)).data());
  player->frame_index = 2;
  player->reset_tune();
  EXPECT_EQ(player->frame_count, 0u);
  EXPECT_EQ(player->frame_index, 0u);
  EXPECT_EQ(player->tune_data, nullptr);
  EXPECT_EQ(player->register_planes, nullptr);
  expect_text_buffer(player->title, "Unknown");
  expect_text_buffer(player->credit, "Unknown");
}

struct TextCase {
  std::string stored_title, stored_credit;
  std::string title, credit;
};

TEST_F(TuneLoader, TitleAndCreditComeFromTheTextsAfterTheHeader) {
  const std::string long_title(300, 'T');
  const TextCase cases[] = {
      {"", "", "Unknown", "Unknown"},
      {"Abc", "", "Abc", "Unknown"},
      {"", "Xyz", "Unknown", "Xyz"},
      {"Abc", "Xyz", "Abc", "Xyz"},
      {long_title, "Credit", std::string(254, 'T'), "Credit"},
      {"Title", std::string(255, 'C'), "Title", std::string(254, 'C')},
  };
  // One player serves all the cases, so each load also has to replace what the last one left: the
  // empty title of the third case must turn "Abc" back into "Unknown".
  for (const TextCase& c : cases) {
    SCOPED_TRACE("title of " + std::to_string(c.stored_title.size()) + ", credit of " +
                 std::to_string(c.stored_credit.size()));
    std::vector<TuneFrame> frames = repeated({}, 2);
    frames[1][13] = 0xab;  // the last byte of the planes
    const auto tune = tune_bytes(c.stored_title, c.stored_credit, frames);
    player->load_tune_data(tune.data());
    expect_text_buffer(player->title, c.title);
    expect_text_buffer(player->credit, c.credit);
    EXPECT_EQ(player->frame_count, 2u);
    // The player keeps the caller's pointer, so the vector must outlive its use as the loaded
    // tune.
    EXPECT_EQ(player->tune_data, tune.data());
    // The planes start after the stored terminators, however much text was kept.
    EXPECT_EQ(player->register_planes, tune.data() + tune.size() - 14 * 2);
    // The planes are grouped by register, not by frame: register r of frame f is at r *
    // frame_count + f. Here that is 13 * 2 + 1 = 27, the last of the 28 bytes.
    EXPECT_EQ(player->register_planes[13 * 2 + 1], 0xab);
  }
}

TEST_F(TuneLoader, AShortTitleAfterALongerOneLeavesNothingOfTheLonger) {
  const auto longer = tune_bytes("A much longer title", "A much longer credit", {});
  const auto shorter = tune_bytes("Abc", "Xyz", {});
  player->load_tune_data(longer.data());
  player->load_tune_data(shorter.data());
  expect_text_buffer(player->title, "Abc");
  expect_text_buffer(player->credit, "Xyz");
}

TEST_F(TuneLoader, TheFrameCountIsSixteenBitsLittleEndian) {
  // The two bytes of the count differ, so reading them in the wrong order would give 0x0302 = 770
  // instead of 0x0203 = 515.
  const auto tune = tune_bytes("T", "C", repeated({}, 0x0203));
  player->load_tune_data(tune.data());
  EXPECT_EQ(player->frame_count, 0x0203u);
}

TEST_F(TuneLoader, LoadingStartsFromFrameZeroWhateverTheStateBefore) {
  const auto tune = tune_bytes("T", "C", repeated({}, 4));
  for (bool stopped : {false, true}) {
    for (bool finished : {false, true}) {
      player->stopped = stopped;
      player->finished = finished;
      player->frame_index = 3;
      player->load_tune_data(tune.data());
      EXPECT_FALSE(player->stopped);
      EXPECT_FALSE(player->finished);
      EXPECT_EQ(player->frame_index, 0u);
    }
  }
}

TEST_F(TuneLoader, AnIdentifierWithoutAnAssetLoadsAnEmptyTune) {
  player->stopped = true;
  // A failed lookup still counts as a load: the texts fall back to "Unknown" and the stopped flag
  // set above is cleared.
  player->load_tune(0xfff0);
  EXPECT_EQ(player->frame_count, 0u);
  EXPECT_EQ(player->tune_data, nullptr);
  expect_text_buffer(player->title, "Unknown");
  EXPECT_FALSE(player->stopped);
}

TEST_F(TuneLoader, OnlyTheLowSixteenBitsOfTheIdentifierCount) {
  const auto ids = embedded_tune_ids();
  ASSERT_FALSE(ids.empty());
  // The high half must be dropped before the lookup. The pointer comparison then shows that the
  // player uses the embedded bytes directly.
  player->load_tune(0xabc0000u | ids.front());
  EXPECT_EQ(player->tune_data, find_asset(ids.front()).data);
  EXPECT_NE(player->frame_count, 0u);
}

TEST_F(TuneLoader, LoadingWakesTheAudioThreadAndStoppingDoesNot) {
  const auto tune = tune_bytes("Title", "Credit", std::vector<TuneFrame>(3));
  player->load_tune_data(tune.data());
  // Exactly one wake also means that building the player caused none.
  EXPECT_EQ(device.wakes, 1);
  player->stop();
  EXPECT_EQ(device.wakes, 1);
}

TEST_F(TuneLoader, StopRewindsAndSilencesTheChannelsOnly) {
  const auto tune = tune_bytes("T", "C", repeated({}, 4));
  player->load_tune_data(tune.data());
  // A non-zero value in every register shows which ones stop() clears: 8 to 10 go to 0 and the
  // others keep 0x0f.
  for (int reg = 0; reg < MusicPlayer::register_count; ++reg) player->registers[reg] = 0x0f;
  player->frame_index = 3;
  // The second round checks that stopping a stopped player changes nothing. The frame count stays
  // 4 because the tune remains loaded.
  for (int times = 1; times <= 2; ++times) {
    player->stop();
    EXPECT_TRUE(player->stopped);
    EXPECT_FALSE(player->finished);
    EXPECT_EQ(player->frame_index, 0u);
    EXPECT_EQ(player->frame_count, 4u);
    for (int reg = 0; reg < MusicPlayer::register_count; ++reg) {
      const bool amplitude = reg >= 8 && reg <= 10;
      EXPECT_EQ(player->registers[reg], amplitude ? 0 : 0x0f) << "register " << reg;
    }
  }
}

TEST(TuneFormat, NamesWhatIsWrongWithBytesThatAreNotATune) {
  const auto good = tune_bytes("Title", "Credit", repeated({}, 3));
  auto bad_magic = good;
  bad_magic[3] = '?';
  auto longer = good;
  longer.push_back(0);
  auto shorter = good;
  shorter.pop_back();
  // The texts start after the 8 header bytes. Here the title "ab" never ends; in the next array
  // the title "a" ends but the credit "b" does not.
  const std::vector<uint8_t> no_title_end{'K', 'V', 'R', '!', 0, 0, 0, 0, 'a', 'b'};
  const std::vector<uint8_t> no_credit_end{'K', 'V', 'R', '!', 0, 0, 0, 0, 'a', 0, 'b'};
  struct Case {
    std::vector<uint8_t> bytes;
    const char* problem;  // a word of the message, or null for a good tune
  };
  const Case cases[] = {
      {good, nullptr},
      {tune_bytes("", "", {}), nullptr},
      {{'K', 'V', 'R'}, "shorter"},
      {bad_magic, "magic"},
      {no_title_end, "title"},
      {no_credit_end, "credit"},
      {longer, "length"},
      {shorter, "length"},
  };
  for (const Case& c : cases) {
    const char* problem = tune_format_problem(c.bytes.data(), c.bytes.size());
    if (!c.problem) {
      EXPECT_EQ(problem, nullptr) << problem;
    } else {
      // This has to be an ASSERT, because the next line builds a std::string from the pointer,
      // which must not be null.
      ASSERT_NE(problem, nullptr) << c.problem;
      EXPECT_NE(std::string(problem).find(c.problem), std::string::npos) << problem;
    }
  }
}

TEST(TuneFormat, EveryEmbeddedTuneIsExactlyHeaderTextsAndPlanesLong) {
  for (uint16_t id : embedded_tune_ids()) {
    const AssetView asset = find_asset(id);
    EXPECT_EQ(tune_format_problem(asset.data, asset.size), nullptr) << "tune " << id;
  }
}

}  // namespace
}  // namespace volmira
