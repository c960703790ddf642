#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "assets/asset_lookup.h"
#include "assets/catalogue.h"
#include "player/tune_format.h"
#include "tests/assets/asset_regeneration.h"
#include "tools/tunes/parallel_jobs.h"
#include "tools/tunes/tune_playback.h"
#include "tools/tunes/tune_register_scan.h"

namespace volmira {
namespace {

struct TuneEntry {
  uint16_t id;
  uint16_t frames;
};

// The 26 tunes of the playlist with their frame counts.
constexpr TuneEntry tune_entries[] = {
    {101, 6336}, {102, 9024},  {103, 7835},  {104, 5568}, {111, 8448}, {112, 10176}, {113, 9177},
    {114, 6555}, {115, 5760},  {116, 14592}, {117, 9984}, {118, 8155}, {119, 6524},  {120, 6816},
    {121, 8795}, {122, 3648},  {123, 7680},  {124, 8640}, {125, 9216}, {126, 9920},  {127, 9115},
    {129, 5120}, {130, 11370}, {131, 4352},  {132, 7098}, {133, 6875}};
constexpr uint16_t looping_tune_frame = 672;    // the one tune whose header names a loop frame
constexpr int longest_held_frames = 200;        // 4 s of one unchanged sound on a channel
constexpr int opening_frames = 100;             // 2 s: something must sound in them
constexpr int longest_unchanged_repeat = 1250;  // 25 s

struct TuneText {
  std::string title, credit;
  size_t planes_offset;
};

TuneText texts_of(const AssetView& tune) {
  const char* title = reinterpret_cast<const char*>(tune.data + 8);
  const char* credit = title + std::strlen(title) + 1;
  return {title, credit,
          static_cast<size_t>(credit + std::strlen(credit) + 1 -
                              reinterpret_cast<const char*>(tune.data))};
}

std::vector<TuneEntry> written_tunes() {
  std::vector<TuneEntry> written;
  for (const TuneEntry& entry : tune_entries) {
    if (!find_asset(entry.id).empty()) written.push_back(entry);
  }
  return written;
}

uint16_t u16_at(const uint8_t* data) {
  return static_cast<uint16_t>(data[0] | data[1] << 8);
}

void expect_text_rule(const std::string& text, size_t shortest, size_t longest, int id) {
  EXPECT_GE(text.size(), shortest) << id << ": \"" << text << "\"";
  EXPECT_LE(text.size(), longest) << id << ": \"" << text << "\"";
  bool lower = false, upper = false;
  for (char c : text) {
    EXPECT_GE(c, 32) << id;
    EXPECT_LE(c, 121) << id << ": \"" << text << "\"";
    lower |= c >= 'a' && c <= 'z';
    upper |= c >= 'A' && c <= 'Z';
  }
  EXPECT_TRUE(lower && upper) << id << ": mixed case expected in \"" << text << "\"";
  // The blank 32nd character parts the title and the credit line as they slide.
  EXPECT_TRUE(text.size() < 32 || text[31] == ' ') << id << ": \"" << text << "\" fills the line";
}

TEST(TuneAssets, HaveTheirExactLayoutSizeAndTexts) {
  for (const TuneEntry& entry : written_tunes()) {
    const AssetView tune = find_asset(entry.id);
    ASSERT_EQ(tune_format_problem(tune.data, tune.size), nullptr) << entry.id;
    EXPECT_EQ(std::memcmp(tune.data, "KVR!", 4), 0) << entry.id;
    EXPECT_EQ(u16_at(tune.data + 4), entry.frames) << entry.id;
    EXPECT_EQ(tune.size, find_catalogue_entry(entry.id)->size) << entry.id;
    const TuneText text = texts_of(tune);
    expect_text_rule(text.title, 30, 32, entry.id);
    expect_text_rule(text.credit, 31, 32, entry.id);
    EXPECT_NE(text.credit.find("KVR"), std::string::npos) << entry.id << ": credit the disk";
  }
}

TEST(TuneAssets, WriteOnlyEnvelopeShapesOrTheNoRestartMarkInPlane13) {
  for (const TuneEntry& entry : written_tunes()) {
    const AssetView tune = find_asset(entry.id);
    const uint8_t* plane13 = tune.data + texts_of(tune).planes_offset + 13u * entry.frames;
    int restarts = 0;
    for (int f = 0; f < entry.frames; ++f) {
      const uint8_t v = plane13[f];
      ASSERT_TRUE(v == 255 || v <= 15) << entry.id << " frame " << f << ": " << int(v);
      restarts += v != 255;
    }
    EXPECT_LT(restarts, entry.frames / 2) << entry.id << ": most frames leave the envelope alone";
  }
}

TEST(TuneAssets, LoopFrameIsZeroExceptInOneTune) {
  int looping = 0;
  for (const TuneEntry& entry : written_tunes()) {
    const uint16_t loop = u16_at(find_asset(entry.id).data + 6);
    EXPECT_TRUE(loop == 0 || loop == looping_tune_frame) << entry.id << ": " << loop;
    looping += loop == looping_tune_frame;
  }
  EXPECT_LE(looping, 1);
  if (written_tunes().size() == std::size(tune_entries)) {
    EXPECT_EQ(looping, 1);
  }
}

TEST(TuneAssets, HoldNoSoundTooLongStartAtOnceAndKeepTheirTonesBelow2100Hz) {
  for (const TuneEntry& entry : written_tunes()) {
    const RegisterScan scan = scan_registers(find_asset(entry.id).data);
    const HeldSound& hold = scan.longest_hold;
    std::printf(
        "tune %u: longest held sound %d frames on %c from frame %d, %d frames above %d Hz\n",
        entry.id, hold.frames, 'A' + hold.channel, hold.first_frame, scan.high_tone_frames,
        highest_tone_hz);
    EXPECT_GE(scan.first_sounding_frame, 0) << entry.id;
    EXPECT_LT(scan.first_sounding_frame, opening_frames) << entry.id;
    EXPECT_LE(hold.frames, longest_held_frames) << entry.id << " channel " << hold.channel;
    EXPECT_EQ(scan.high_tone_frames, 0) << entry.id;
  }
}

TEST(TuneAssets, ScanFindsHeldSoundsLateStartsAndHighTones) {
  RegisterValues quiet{};
  quiet[7] = 0x3f;
  quiet[13] = 255;
  RegisterValues held = quiet;  // channel B: a tone at volume 9
  held[2] = 100;
  held[7] = 0x3d;
  held[9] = 9;
  std::vector<RegisterValues> frames(10, quiet);
  frames.insert(frames.end(), 250, held);
  frames[60][9] = 8;  // a change breaks the hold: 199 frames from frame 61 on
  RegisterScan scan = scan_registers(tune_of_registers(frames).data());
  EXPECT_EQ(scan.first_sounding_frame, 10);
  EXPECT_EQ(scan.longest_hold.channel, 1);
  EXPECT_EQ(scan.longest_hold.first_frame, 61);
  EXPECT_EQ(scan.longest_hold.frames, 199);
  EXPECT_EQ(scan.high_tone_frames, 0);
  for (RegisterValues& frame : frames) frame[9] = 16;  // on the envelope: a restart breaks it
  frames[100][13] = 10;
  scan = scan_registers(tune_of_registers(frames).data());
  EXPECT_EQ(scan.longest_hold.first_frame, 100);
  EXPECT_EQ(scan.longest_hold.frames, 160);
  frames[200][2] = 52;  // 2133 Hz
  frames[201][2] = 53;  // 2093 Hz
  EXPECT_EQ(scan_registers(tune_of_registers(frames).data()).high_tone_frames, 1);
}

// A returning section brings something new: a fill, another drum pattern, a
// counter-melody.
TEST(TuneAssets, PlayNoStretchTwiceUnchangedForMoreThan25Seconds) {
  const std::vector<TuneEntry> tunes = written_tunes();
  std::vector<Repeat> repeats(tunes.size());
  run_in_parallel(tunes.size(),
                  [&](size_t i) { repeats[i] = longest_repeat(find_asset(tunes[i].id).data); });
  for (size_t i = 0; i < tunes.size(); ++i) {
    std::printf("tune %u: %d frames from %d again at %d\n", tunes[i].id, repeats[i].frames,
                repeats[i].first_frame, repeats[i].again_frame);
    EXPECT_LE(repeats[i].frames, longest_unchanged_repeat) << tunes[i].id;
  }
}

// The album's palette: most tunes play the hardware envelope, and a good few its
// one-shot shapes (plucks, kicks, swells), for at least a second of channel frames.
TEST(TuneAssets, TheAlbumPlaysTheEnvelopeAndItsOneShotShapes) {
  constexpr int least_envelope_frames = 50;
  int on_envelope = 0, on_one_shot = 0;
  for (const TuneEntry& entry : written_tunes()) {
    const RegisterScan scan = scan_registers(find_asset(entry.id).data);
    std::printf("tune %u: %d channel frames on the envelope, %d of them one-shot\n", entry.id,
                scan.envelope_frames, scan.one_shot_envelope_frames);
    on_envelope += scan.envelope_frames >= least_envelope_frames;
    on_one_shot += scan.one_shot_envelope_frames >= least_envelope_frames;
  }
  if (written_tunes().size() == std::size(tune_entries)) {
    EXPECT_GE(on_envelope, 18);
    EXPECT_GE(on_one_shot, 6);
  }
}

TEST(TuneAssets, ScanFindsTheLongestUnchangedRepeatAndTheEnvelopeFrames) {
  RegisterValues base{};
  base[7] = 0x3e;
  base[8] = 12;
  base[13] = 255;
  std::vector<RegisterValues> frames;
  for (int f = 0; f < 300; ++f) {
    RegisterValues frame = base;
    frame[0] = static_cast<uint8_t>(f & 255);  // no frame like another
    frame[1] = static_cast<uint8_t>(f >> 8);
    frames.push_back(frame);
  }
  // Frames 40..99 again at 200..259, but for one register in frame 230.
  for (int f = 40; f < 100; ++f)
    frames[static_cast<size_t>(f + 160)] = frames[static_cast<size_t>(f)];
  frames[230][2] = 1;
  Repeat repeat = longest_repeat(tune_of_registers(frames).data());
  EXPECT_EQ(repeat.first_frame, 40);  // 40..69 rather than 71..99
  EXPECT_EQ(repeat.again_frame, 200);
  EXPECT_EQ(repeat.frames, 30);
  frames[230] = frames[70];
  repeat = longest_repeat(tune_of_registers(frames).data());
  EXPECT_EQ(repeat.first_frame, 40);
  EXPECT_EQ(repeat.frames, 60);

  // Channel A on the envelope from frame 10 on: a saw until frame 50, a decay after.
  for (size_t f = 10; f < 300; ++f) frames[f][8] = 16;
  frames[10][13] = 8;
  frames[50][13] = 9;
  RegisterScan scan = scan_registers(tune_of_registers(frames).data());
  EXPECT_EQ(scan.envelope_frames, 290);
  EXPECT_EQ(scan.one_shot_envelope_frames, 250);
  for (int shape = 0; shape < 16; ++shape) {
    EXPECT_EQ(one_shot_shape(shape), shape < 8 || shape % 2 == 1) << shape;
  }
}

TEST(TuneAssets, RegenerateFromTheirSongSources) {
  std::vector<int> ids;
  for (const TuneEntry& entry : written_tunes()) ids.push_back(entry.id);
  expect_regenerates("volmira-compose", ids);
}

// Runs last in this file, so the checks above have covered every tune written.
TEST(TuneAssets, AllTwentySixAreWritten) {
  std::string missing;
  for (const TuneEntry& entry : tune_entries) {
    if (find_asset(entry.id).empty()) missing.append(" ").append(std::to_string(entry.id));
  }
  EXPECT_EQ(written_tunes().size(), std::size(tune_entries)) << "missing:" << missing;
}

}  // namespace
}  // namespace volmira
