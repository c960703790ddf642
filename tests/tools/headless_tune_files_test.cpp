// volmira-headless given tune files: the disk plays them in order instead of its
// own tunes, sample for sample as volmira-render plays each, with their names in
// the information line, and skips the files it cannot read with a notice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/file_playlist.h"
#include "assets/asset_lookup.h"
#include "player/tune_format.h"
#include "show/info_slider.h"
#include "tests/support/ay_bytes.h"
#include "tests/support/file_contents.h"
#include "tests/support/lha_stored.h"
#include "tests/support/program_run.h"
#include "tests/support/tracker_bytes.h"
#include "tests/support/tune_bytes.h"
#include "tests/support/ym_bytes.h"
#include "tools/files/png_file.h"

namespace volmira {
namespace {

namespace fs = std::filesystem;

constexpr size_t frame_bytes = 3528;  // 882 stereo sample words

fs::path work_dir() {
  const fs::path dir = fs::path(VOLMIRA_BINARY_DIR) / "headless_tune_files_test" /
                       testing::UnitTest::GetInstance()->current_test_info()->name();
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// The sound of a WAVE file: its data chunk.
std::vector<uint8_t> wav_sound(const fs::path& path) {
  const std::vector<uint8_t> bytes = read_bytes(path);
  for (size_t at = 12; at + 8 <= bytes.size();) {
    uint32_t size;
    std::memcpy(&size, &bytes[at + 4], 4);
    if (std::memcmp(&bytes[at], "data", 4) == 0 && at + 8 + size <= bytes.size())
      return {bytes.begin() + at + 8, bytes.begin() + at + 8 + size};
    at += 8 + size + size % 2;
  }
  ADD_FAILURE() << "no data chunk in " << path;
  return {};
}

ProgramRun tool(const std::string& name, const std::string& arguments) {
  return run_program(std::string(VOLMIRA_BINARY_DIR) + "/" + name + " " + arguments);
}

// What volmira-render plays of a file.
std::vector<uint8_t> rendered(const std::string& arguments, const fs::path& dir) {
  const fs::path out = dir / "rendered.wav";
  const ProgramRun run = tool("volmira-render", arguments + " --out " + out.string());
  EXPECT_EQ(run.status, 0) << run.output;
  return wav_sound(out);
}

// A run of volmira-headless with its sound and the information line of its snapshots.
struct HeadlessRun {
  ProgramRun run;
  fs::path out;
  std::vector<uint8_t> sound() const { return wav_sound(out / "audio.wav"); }
  // Rows 23 to 29, columns 15 to 270 of the snapshot of show frame `frame`.
  std::vector<uint32_t> info_line(int frame) const {
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    EXPECT_TRUE(read_png((out / ("frame-" + std::to_string(frame) + ".png")).string(), pixels,
                         width, height));
    std::vector<uint32_t> line;
    for (int y = 23; y < 30; ++y)
      line.insert(line.end(), pixels.begin() + y * width + 15, pixels.begin() + y * width + 271);
    return line;
  }
};

HeadlessRun headless(const std::string& arguments, const fs::path& dir) {
  const fs::path out = dir / "headless";
  return {tool("volmira-headless", "--out-dir " + out.string() + " --audio " + arguments), out};
}

// The information line of a slide that has stood for a while: the title one
// column right of its place (show frames 256 to 554), or the credit line in place
// (810 to 1109).
constexpr int title_standing = 400;
constexpr int credit_standing = 1000;
std::vector<uint32_t> standing_line(const std::string& title, const std::string& credit,
                                    bool credit_shown) {
  static InfoSlider slider = [] {
    InfoSlider s;
    s.load_small_font();
    return s;
  }();
  slider.render_info_lines(title.c_str(), credit.c_str());
  std::vector<uint32_t> line(slider.title_line.size(), 0);
  for (int y = 0; y < 7; ++y) {
    for (int x = 0; x < 256; ++x) {
      const int from = credit_shown ? x : x - 1;
      if (from >= 0)
        line[y * 256 + x] = (credit_shown ? slider.credit_line : slider.title_line)[y * 256 + from];
    }
  }
  // The glyphs' top byte is not displayed, and a picture has none.
  for (uint32_t& pixel : line) pixel &= 0xFFFFFF;
  return line;
}

bool starts_with(const std::vector<uint8_t>& whole, const std::vector<uint8_t>& part,
                 size_t at = 0) {
  return whole.size() >= at + part.size() &&
         std::equal(part.begin(), part.end(), whole.begin() + static_cast<ptrdiff_t>(at));
}

// The first samples of a tune after another still carry the level the other left
// (up to the first chip tick, spread by the synthesis): the sound from then on.
constexpr size_t carried_bytes = 4 * 8;

// True when `whole` holds the sound of a tune that followed another at `at`: `part`
// as a fresh player plays it, but for the carried samples.
bool follows_at(const std::vector<uint8_t>& whole, const std::vector<uint8_t>& part, size_t at) {
  if (part.size() <= carried_bytes) return false;
  const std::vector<uint8_t> rest(part.begin() + carried_bytes, part.end());
  return starts_with(whole, rest, at + carried_bytes);
}

// The embedded tune 114 as the three kinds of file from elsewhere.
struct OtherFormats {
  fs::path ym6, packed_ym5, psg;
};

OtherFormats write_other_formats(const fs::path& dir) {
  OtherFormats files{dir / "tune.ym", dir / "tune5.lha", dir / "tune.psg"};
  EXPECT_EQ(tool("volmira-render", "--tune 114 --format ym --out " + files.ym6.string()).status, 0);
  EXPECT_EQ(tool("volmira-render", "--tune 114 --format psg --out " + files.psg.string()).status,
            0);
  const TuneRecording tune = tune_recording(find_asset(114).data);
  YmFile ym5;
  ym5.interleaved = false;
  ym5.name = "Packed Five";
  for (size_t f = 0; f < tune.frame_count; ++f) {
    YmFrame frame{};
    for (size_t r = 0; r < 14; ++r) frame[r] = tune.value(r, f);
    ym5.frames.push_back(frame);
  }
  write_bytes(files.packed_ym5, lha_stored("tune5.ym", ym_bytes(ym5)));
  return files;
}

TEST(HeadlessTuneFiles, EachFormatSoundsAsVolmiraRenderPlaysIt) {
  const fs::path dir = work_dir();
  const OtherFormats files = write_other_formats(dir);
  for (const fs::path& file : {files.ym6, files.packed_ym5, files.psg}) {
    SCOPED_TRACE(file);
    const HeadlessRun run = headless("--frames 600 " + file.string(), dir);
    ASSERT_EQ(run.run.status, 0) << run.run.output;
    const std::vector<uint8_t> sound = run.sound();
    ASSERT_GE(sound.size(), 150 * frame_bytes);
    EXPECT_TRUE(starts_with(rendered("--file " + file.string(), dir), sound));
  }
}

// Tunes of a few frames, each at its own constant level.
std::vector<uint8_t> short_tune(const std::string& title, uint8_t volume, size_t frames) {
  TuneFrame frame{};
  frame[7] = 0x3f;
  frame[8] = volume;
  frame[13] = 255;
  return tune_bytes(title, "Short", repeated(frame, frames));
}

TEST(HeadlessTuneFiles, ATuneEndingStartsTheNextAndTheLastIsFollowedByTheFirst) {
  const fs::path dir = work_dir();
  const size_t lengths[] = {5, 7, 3};
  std::vector<std::vector<uint8_t>> sounds;
  std::string names;
  for (size_t i = 0; i < 3; ++i) {
    const fs::path file = dir / ("t" + std::to_string(i) + ".bin");
    write_bytes(file,
                short_tune("T" + std::to_string(i), static_cast<uint8_t>(9 + 3 * i), lengths[i]));
    sounds.push_back(rendered("--file " + file.string(), dir));
    names += " " + file.string();
  }
  const HeadlessRun run = headless("--frames 400" + names, dir);
  ASSERT_EQ(run.run.status, 0) << run.run.output;
  const std::vector<uint8_t> sound = run.sound();
  // 15 buffers a round, back to back: the audio thread idles between two tunes.
  ASSERT_GE(sound.size(), 2 * 15 * frame_bytes);
  ASSERT_TRUE(starts_with(sound, sounds[0]));
  size_t at = sounds[0].size();
  for (size_t i = 1; at + sounds[i % 3].size() <= sound.size(); ++i) {
    ASSERT_TRUE(follows_at(sound, sounds[i % 3], at)) << "tune " << i;
    at += sounds[i % 3].size();
  }
}

// Where the recording changes from the first tune's sound to the second's, in
// whole buffers, the second followed for 40 buffers at most; 0 when it does not.
// With `first_followed`, the first tune itself followed another.
size_t switch_point(const std::vector<uint8_t>& sound, const std::vector<uint8_t>& first,
                    const std::vector<uint8_t>& second, bool first_followed = false) {
  const size_t skipped = first_followed ? carried_bytes : 0;
  for (size_t k = 1; k * frame_bytes < std::min(sound.size(), first.size()); ++k) {
    const size_t at = k * frame_bytes;
    const std::vector<uint8_t> head(first.begin() + static_cast<ptrdiff_t>(skipped),
                                    first.begin() + static_cast<ptrdiff_t>(at));
    const size_t rest = std::min({second.size(), sound.size() - at, 40 * frame_bytes});
    const std::vector<uint8_t> tail(second.begin(), second.begin() + static_cast<ptrdiff_t>(rest));
    if (starts_with(sound, head, skipped) && follows_at(sound, tail, at)) return k;
  }
  return 0;
}

// A YM file at one constant level, whose sound depends on nothing before it.
std::vector<uint8_t> level_ym(uint8_t volume) {
  YmFrame frame{};
  frame[7] = 0x3f;
  frame[8] = volume;
  frame[13] = 255;
  YmFile ym;
  ym.frames.assign(1000, frame);
  return ym_bytes(ym);
}

// A click at show frame F acts in that frame; the audio thread, at most five
// buffers ahead of the virtual clock, then starts the other file with its next frame.
TEST(HeadlessTuneFiles, NextAndPreviousStartTheOtherFileAtTheNextTuneFrame) {
  const fs::path dir = work_dir();
  std::string names;
  std::vector<std::vector<uint8_t>> sounds;
  for (const uint8_t volume : {9, 12, 15}) {
    const fs::path file = dir / ("level" + std::to_string(volume) + ".ym");
    write_bytes(file, level_ym(volume));
    sounds.push_back(rendered("--file " + file.string(), dir));
    names += " " + file.string();
  }
  struct Case {
    std::string click;
    size_t then;
  };
  const uint32_t frame = 300;  // 2100 ms of the virtual clock at 7 ms a show frame
  for (const Case& c : {Case{"next", 1}, Case{"prev", 2}}) {
    SCOPED_TRACE(c.click);
    const HeadlessRun run =
        headless("--frames 500 --click " + c.click + "@" + std::to_string(frame) + names, dir);
    ASSERT_EQ(run.run.status, 0) << run.run.output;
    const size_t k = switch_point(run.sound(), sounds[0], sounds[c.then]);
    EXPECT_GE(k, frame * 7 / 20);
    EXPECT_LE(k, frame * 7 / 20 + 6);
  }
}

// Files dropped just before show frame F become the playlist in that frame: the
// first starts with the audio thread's next frame, in place of the disk's tune.
TEST(HeadlessTuneFiles, FilesDroppedStartTheFirstAtTheNextTuneFrame) {
  const fs::path dir = work_dir();
  const fs::path first = dir / "level9.ym", second = dir / "level12.ym";
  write_bytes(first, level_ym(9));
  write_bytes(second, level_ym(12));
  const uint32_t frame = 300;
  const HeadlessRun run = headless("--frames 500 --drop " + first.string() + "@300 --drop " +
                                       second.string() + "@300 --click next@450",
                                   dir);
  ASSERT_EQ(run.run.status, 0) << run.run.output;
  const std::vector<uint8_t> sound = run.sound();
  const std::vector<uint8_t> disk = rendered("--tune 114 --frames 400", dir);
  const std::vector<uint8_t> dropped = rendered("--file " + first.string(), dir);
  const size_t k = switch_point(sound, disk, dropped);
  EXPECT_GE(k, frame * 7 / 20);
  EXPECT_LE(k, frame * 7 / 20 + 6);
  // Next goes on to the second file dropped.
  const std::vector<uint8_t> after(sound.begin() + static_cast<ptrdiff_t>(k * frame_bytes),
                                   sound.end());
  const size_t j = switch_point(after, dropped, rendered("--file " + second.string(), dir), true);
  EXPECT_GE(j, 150 * 7 / 20);
  EXPECT_LE(j, 150 * 7 / 20 + 6);
}

TEST(HeadlessTuneFiles, TheInformationLineShowsTheTitleAndTheAuthorOrWhatTheFileIs) {
  const fs::path dir = work_dir();
  YmFile ym;
  ym.name = "  A Title of My Own";
  ym.author = "";
  ym.comment = "the comment, as no author is named in this file at all";
  ym.frames.assign(2000, YmFrame{});
  write_bytes(dir / "own.ym", ym_bytes(ym));
  ASSERT_EQ(tool("volmira-render", "--tune 102 --format psg --frames 2000 --out '" +
                                       (dir / "a tune.psg").string() + "'")
                .status,
            0);
  struct Case {
    std::string file, title, credit;
  };
  for (const Case& c : {Case{"own.ym", "A Title of My Own", "the comment, as no author is na"},
                        Case{"a tune.psg", "a tune.psg", "PSG file"}}) {
    SCOPED_TRACE(c.file);
    const HeadlessRun run = headless(
        "--frames 1000 --snapshot 400 --snapshot 1000 \"" + (dir / c.file).string() + "\"", dir);
    ASSERT_EQ(run.run.status, 0) << run.run.output;
    EXPECT_TRUE(run.info_line(title_standing) == standing_line(c.title, c.credit, false));
    EXPECT_TRUE(run.info_line(credit_standing) == standing_line(c.title, c.credit, true));
  }
}

TEST(HeadlessTuneFiles, ALineIsCutToLeaveASpaceBeforeTheNextAndPaddedToTheWholeLine) {
  EXPECT_EQ(info_line_text("  Short  "), "Short" + std::string(27, ' '));
  EXPECT_EQ(info_line_text(std::string(40, 'x')), std::string(31, 'x') + " ");
  EXPECT_EQ(info_line_text("tab\there"), "tab here" + std::string(24, ' '));
}

// An LHA archive whose first member is a directory.
std::vector<uint8_t> lha_directory() {
  std::vector<uint8_t> archive = lha_stored("songs/", {});
  archive[5] = 'd';  // -lhd-
  uint8_t checksum = 0;
  for (size_t i = 2; i < 2 + size_t{archive[0]}; ++i)
    checksum = static_cast<uint8_t>(checksum + archive[i]);
  archive[1] = checksum;
  return archive;
}

// Every bad file is skipped with its name and reason on stderr and in the
// information line, which then shows the readable file that plays; the run ends well.
TEST(HeadlessTuneFiles, BadFilesAreSkippedWithTheirReasonAndTheNextReadableOnePlays) {
  const fs::path dir = work_dir();
  const OtherFormats files = write_other_formats(dir);
  const std::vector<uint8_t> psg = rendered("--file " + files.psg.string(), dir);
  YmFile ym;
  ym.frames.assign(3, YmFrame{});
  const std::vector<uint8_t> good_ym = ym_bytes(ym);
  const auto ym_with = [&](auto change) {
    YmFile changed = ym;
    change(changed);
    return ym_bytes(changed);
  };
  write_bytes(dir / "empty.ym", {});
  write_bytes(dir / "cut.ym", std::vector<uint8_t>(good_ym.begin(), good_ym.begin() + 30));
  write_bytes(dir / "mix.ym", ym_with([](YmFile& y) { y.magic = "MIX1"; }));
  write_bytes(dir / "rate.ym", ym_with([](YmFile& y) { y.rate = 5; }));
  write_bytes(dir / "folder.lha", lha_directory());
  write_bytes(dir / "silent.psg", {'P', 'S', 'G', 0x1a, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  fs::create_directories(dir / "no tunes");
  write_bytes(dir / "no tunes" / "notes.txt", {'h', 'i'});
  struct Case {
    std::string file, reason;
  };
  const Case cases[] = {
      {"empty.ym", "empty file"},
      {"cut.ym", "shorter than a YM header"},
      {"mix.ym", "a YM sample remix (MIX): no chip registers"},
      {"rate.ym", "frame rate below 10 Hz, the slowest played"},
      {"folder.lha", "LHA archive whose first member is a directory"},
      {"silent.psg", "no frames to play"},
      {"no tunes", "no tune files in this folder"},
      {"missing.ym", "cannot read the file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string bad = (dir / c.file).string();
    const HeadlessRun run = headless(
        "--frames 1400 --snapshot 400 --snapshot 1400 \"" + bad + "\" " + files.psg.string(), dir);
    ASSERT_EQ(run.run.status, 0) << run.run.output;
    EXPECT_EQ(run.run.output, "volmira-headless: " + bad + ": " + c.reason + "\n");
    EXPECT_TRUE(starts_with(psg, run.sound())) << "not the readable file's sound";
    EXPECT_FALSE(run.info_line(title_standing) == standing_line("tune.psg", "PSG file", false))
        << "no notice";
    // One slide cycle later the line is the tune's.
    EXPECT_TRUE(run.info_line(1400) ==
                standing_line(info_line_text("tune.psg"), info_line_text("PSG file"), false));
  }
  // A reason too long for a line goes on in the second, cut between words.
  const HeadlessRun run = headless("--frames 1000 --snapshot 400 --snapshot 1000 " +
                                       (dir / "rate.ym").string() + " " + files.psg.string(),
                                   dir);
  EXPECT_TRUE(run.info_line(title_standing) ==
              standing_line("rate.ym: frame rate below 10", "Hz, the slowest played", false));
  EXPECT_TRUE(run.info_line(credit_standing) ==
              standing_line("rate.ym: frame rate below 10", "Hz, the slowest played", true));
}

// A file of more frames than a recording holds plays its first 1048576, and says so.
TEST(HeadlessTuneFiles, ATuneLongerThanARecordingCanBePlaysItsFirstFramesAndSaysSo) {
  const fs::path dir = work_dir();
  YmFile ym;
  ym.frames.assign(recording_max_frames + 1, YmFrame{});
  write_bytes(dir / "long.ym", ym_bytes(ym));
  const HeadlessRun run =
      headless("--frames 400 --snapshot 400 " + (dir / "long.ym").string(), dir);
  ASSERT_EQ(run.run.status, 0) << run.run.output;
  EXPECT_EQ(run.run.output, "volmira-headless: " + (dir / "long.ym").string() +
                                ": plays the first 1048576 of its 1048577 frames\n");
  EXPECT_TRUE(run.info_line(title_standing) ==
              standing_line("long.ym: plays the first", "1048576 of its 1048577 frames", false));
  EXPECT_FALSE(run.sound().empty());
}

// A PT3 module of ten rows of 100 frames: a note, then rows that hold it.
std::vector<uint8_t> held_note_module(const std::string& name, const std::string& author) {
  Pt3Module module;
  module.name = name;
  module.author = author;
  module.delay = 100;
  std::vector<uint8_t> a{0x68};
  a.insert(a.end(), 9, 0xd0);
  a.push_back(0x00);
  const std::vector<uint8_t> empty_rows(10, 0xd0);
  module.patterns.push_back(Pt3Pattern{{a, empty_rows, empty_rows}});
  return pt3_bytes(module);
}

TEST(HeadlessTuneFiles, AModulePlaysWithItsNameAndAuthorAndATurboSoundFileSaysWhatItPlays) {
  const fs::path dir = work_dir();
  write_bytes(dir / "song.pt3", held_note_module("Module Song", "Module Author"));
  const HeadlessRun run =
      headless("--frames 1000 --snapshot 400 --snapshot 1000 " + (dir / "song.pt3").string(), dir);
  ASSERT_EQ(run.run.status, 0) << run.run.output;
  EXPECT_EQ(run.run.output, "");
  EXPECT_TRUE(run.info_line(title_standing) ==
              standing_line("Module Song", "Module Author", false));
  EXPECT_TRUE(run.info_line(credit_standing) ==
              standing_line("Module Song", "Module Author", true));
  EXPECT_FALSE(run.sound().empty());

  std::vector<uint8_t> two = held_note_module("First", "One");
  const std::vector<uint8_t> second = held_note_module("Second", "Two");
  two.insert(two.end(), second.begin(), second.end());
  write_bytes(dir / "two.pt3", two);
  const HeadlessRun turbo = headless("--frames 10 " + (dir / "two.pt3").string(), dir);
  ASSERT_EQ(turbo.run.status, 0) << turbo.run.output;
  EXPECT_EQ(turbo.run.output, "volmira-headless: " + (dir / "two.pt3").string() +
                                  ": TurboSound: plays the first of its two modules\n");
}

// An AY song whose interrupt routine sweeps channel A's tone period and level, so
// that where each write lands within its frame is heard.
std::vector<uint8_t> sweeping_ay() {
  AyTestSong song;
  song.name = "Sweep";
  song.length = 300;
  song.fade = 100;
  song.init = 0x8000;
  song.interrupt = 0x8001;
  // INIT: LD A,7 / OUT to register 7 the mixer 0x3E / RET. Interrupt: INC (HL) of a
  // counter at 0x9000, OUT it to registers 0 and 8, RET.
  song.blocks.push_back({0x8000, {0xc9, 0x21, 0x00, 0x90, 0x34, 0x01, 0xfd, 0xff, 0x3e, 0x00, 0xed,
                                  0x79, 0x06, 0xbf, 0x7e, 0xed, 0x79, 0x06, 0xff, 0x3e, 0x08, 0xed,
                                  0x79, 0x06, 0xbf, 0x7e, 0xe6, 0x0f, 0xed, 0x79, 0x06, 0xff, 0x3e,
                                  0x07, 0xed, 0x79, 0x06, 0xbf, 0x3e, 0x3e, 0xed, 0x79, 0xc9}});
  AyTestFile file;
  file.songs.push_back(song);
  return ay_bytes(file);
}

TEST(HeadlessTuneFiles, AnAySongSoundsAsVolmiraRenderPlaysIt) {
  const fs::path dir = work_dir();
  write_bytes(dir / "sweep.ay", sweeping_ay());
  const HeadlessRun run = headless("--frames 400 " + (dir / "sweep.ay").string(), dir);
  ASSERT_EQ(run.run.status, 0) << run.run.output;
  const std::vector<uint8_t> sound = run.sound();
  ASSERT_GE(sound.size(), 150 * frame_bytes);
  const std::vector<uint8_t> alone = rendered("--file " + (dir / "sweep.ay").string(), dir);
  EXPECT_TRUE(starts_with(alone, sound));
  EXPECT_NE(std::count(sound.begin(), sound.end(), 0), static_cast<ptrdiff_t>(sound.size()));
}

TEST(HeadlessTuneFiles, WithNoReadableFileTheDiskPlaysItsOwnTunes) {
  const fs::path dir = work_dir();
  write_bytes(dir / "bad.ym", {'Y', 'M'});
  const HeadlessRun run = headless("--frames 300 " + (dir / "bad.ym").string(), dir);
  ASSERT_EQ(run.run.status, 0) << run.run.output;
  EXPECT_NE(run.run.output.find("bad.ym: "), std::string::npos);
  const std::vector<uint8_t> sound = run.sound();
  ASSERT_FALSE(sound.empty());
  EXPECT_TRUE(starts_with(rendered("--tune 114 --frames 200", dir), sound));
}

// Given a folder, the disk plays its tune files and those of its folders in name
// order, and leaves out the files that are not tunes.
TEST(HeadlessTuneFiles, AFolderGivesItsTuneFilesInNameOrder) {
  const fs::path dir = work_dir();
  fs::create_directories(dir / "songs" / "b");
  write_bytes(dir / "songs" / "c.bin", short_tune("C", 12, 3));
  write_bytes(dir / "songs" / "a.bin", short_tune("A", 9, 4));
  write_bytes(dir / "songs" / "b" / "x.bin", short_tune("X", 15, 2));
  write_bytes(dir / "songs" / "readme.txt", {'h', 'i'});
  std::vector<std::vector<uint8_t>> sounds;
  for (const char* name : {"a.bin", "b/x.bin", "c.bin"}) {
    sounds.push_back(rendered("--file " + (dir / "songs" / name).string(), dir));
  }
  const HeadlessRun run = headless("--frames 100 " + (dir / "songs").string(), dir);
  ASSERT_EQ(run.run.status, 0) << run.run.output;
  EXPECT_EQ(run.run.output, "");
  size_t at = 0;
  for (const std::vector<uint8_t>& one : sounds) {
    EXPECT_TRUE(at == 0 ? starts_with(run.sound(), one) : follows_at(run.sound(), one, at)) << at;
    at += one.size();
  }
}

}  // namespace
}  // namespace volmira
