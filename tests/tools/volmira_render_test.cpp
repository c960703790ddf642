#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "assets/asset_lookup.h"
#include "player/psg_tune.h"
#include "player/tune_format.h"
#include "player/ym_tune.h"
#include "show/playlist.h"
#include "tests/support/embedded_tunes.h"
#include "tests/support/file_contents.h"
#include "tests/support/lha_stored.h"
#include "tests/support/program_run.h"
#include "tests/support/tune_bytes.h"
#include "tests/support/vtx_bytes.h"
#include "tests/support/ym_bytes.h"

namespace volmira {
namespace {

namespace fs = std::filesystem;

constexpr size_t frame_sample_pairs = 882;

struct ToolRun {
  int status = -1;
  std::string errors;  // what the tool wrote on stderr
};

fs::path work_dir() {
  const fs::path dir = fs::path(VOLMIRA_BINARY_DIR) / "volmira_render_test" /
                       testing::UnitTest::GetInstance()->current_test_info()->name();
  fs::create_directories(dir);
  return dir;
}

ToolRun render(const std::string& arguments) {
  const fs::path errors = work_dir() / "stderr.txt";
  const std::string command =
      std::string(VOLMIRA_BINARY_DIR) + "/volmira-render " + arguments + " 2>" + errors.string();
  const int raw = std::system(command.c_str());
  const auto text = read_bytes(errors);
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, std::string(text.begin(), text.end())};
}

uint32_t u32_at(const std::vector<uint8_t>& bytes, size_t at) {
  uint32_t value;
  std::memcpy(&value, &bytes[at], 4);
  return value;
}

// The chunks of a WAVE file written by the tool, in file order, after checking
// the RIFF sizes and the pad bytes.
std::vector<std::pair<std::string, std::vector<uint8_t>>> wav_chunks(const fs::path& path) {
  const auto bytes = read_bytes(path);
  std::vector<std::pair<std::string, std::vector<uint8_t>>> chunks;
  EXPECT_GE(bytes.size(), 12u);
  if (bytes.size() < 12) return chunks;
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
  EXPECT_EQ(u32_at(bytes, 4), bytes.size() - 8);
  EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 12), "WAVE");
  for (size_t at = 12; at < bytes.size();) {
    EXPECT_LE(at + 8, bytes.size()) << "chunk header cut at " << at;
    if (at + 8 > bytes.size()) break;
    const uint32_t size = u32_at(bytes, at + 4);
    const size_t padded = size + size % 2;
    EXPECT_LE(at + 8 + padded, bytes.size()) << "chunk longer than the file at " << at;
    if (at + 8 + padded > bytes.size()) break;
    chunks.emplace_back(
        std::string(bytes.begin() + at, bytes.begin() + at + 4),
        std::vector<uint8_t>(bytes.begin() + at + 8, bytes.begin() + at + 8 + size));
    at += 8 + padded;
  }
  return chunks;
}

// The sample words of a WAVE file written by the tool, after checking its format:
// "fmt " first, then an optional LIST, then "data".
std::vector<uint32_t> wav_samples(const fs::path& path) {
  const auto chunks = wav_chunks(path);
  EXPECT_GE(chunks.size(), 2u);
  if (chunks.size() < 2) return {};
  const std::vector<uint8_t> format{1, 0, 2, 0, 0x44, 0xac, 0, 0, 0x10, 0xb1, 2, 0, 4, 0, 16, 0};
  EXPECT_EQ(chunks.front().first, "fmt ");
  EXPECT_EQ(chunks.front().second, format) << "not PCM, 2 ch, 44100 Hz, 16-bit";
  EXPECT_EQ(chunks.back().first, "data");
  EXPECT_LE(chunks.size(), 3u);
  if (chunks.size() == 3) {
    EXPECT_EQ(chunks[1].first, "LIST");
  }
  const auto& pcm = chunks.back().second;
  std::vector<uint32_t> words(pcm.size() / 4);
  if (!words.empty()) std::memcpy(words.data(), pcm.data(), words.size() * 4);
  return words;
}

// The INFO entries of the file's LIST chunk, each without its terminator.
std::map<std::string, std::string> wav_tags(const fs::path& path) {
  std::map<std::string, std::string> tags;
  for (const auto& [id, body] : wav_chunks(path)) {
    if (id != "LIST") continue;
    EXPECT_EQ(std::string(body.begin(), body.begin() + 4), "INFO");
    for (size_t at = 4; at + 8 <= body.size();) {
      const uint32_t size = u32_at(body, at + 4);
      EXPECT_LE(at + 8 + size, body.size());
      if (at + 8 + size > body.size() || size == 0) break;
      EXPECT_EQ(body[at + 8 + size - 1], 0) << "entry without its terminator";
      tags[std::string(body.begin() + at, body.begin() + at + 4)] =
          std::string(body.begin() + at + 8, body.begin() + at + 8 + size - 1);
      at += 8 + size + size % 2;
    }
  }
  return tags;
}

// Channel A alone at fixed volume 15, tones and noises off: a constant level.
TuneFrame loud_a_frame() {
  TuneFrame frame{};
  frame[7] = 0x3f;
  frame[8] = 15;
  frame[13] = 255;
  return frame;
}

TEST(VolmiraRender, WritesOneBufferPerTuneFrameUntilTheTuneIsFinished) {
  const fs::path tune = work_dir() / "tune.bin";
  write_bytes(tune, tune_bytes("Title", "Credit", repeated(loud_a_frame(), 7)));
  const fs::path out = work_dir() / "out.wav";
  struct Case {
    std::string options;
    size_t buffers;
  };
  const Case cases[] = {{"", 7}, {"--frames 3", 3}, {"--frames 0", 0}, {"--frames 100", 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    fs::remove(out);
    const ToolRun run =
        render("--file " + tune.string() + " --out " + out.string() + " " + c.options);
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(wav_samples(out).size(), c.buffers * frame_sample_pairs);
  }
}

TEST(VolmiraRender, AZeroFrameTuneGivesAnEmptyRecording) {
  const fs::path tune = work_dir() / "empty.bin";
  write_bytes(tune, tune_bytes("", "", {}));
  const fs::path out = work_dir() / "out.wav";
  ASSERT_EQ(render("--file " + tune.string() + " --out " + out.string()).status, 0);
  EXPECT_TRUE(wav_samples(out).empty());
}

TEST(VolmiraRender, MonoSwitchesTheLevelTablesRightAfterConstruction) {
  const fs::path tune = work_dir() / "tune.bin";
  write_bytes(tune, tune_bytes("Title", "Credit", repeated(loud_a_frame(), 3)));
  const fs::path stereo = work_dir() / "stereo.wav";
  const fs::path mono = work_dir() / "mono.wav";
  ASSERT_EQ(render("--file " + tune.string() + " --out " + stereo.string()).status, 0);
  ASSERT_EQ(render("--mono --file " + tune.string() + " --out " + mono.string()).status, 0);
  // The second buffer sounds frame 0: channel A at full volume, placed left in
  // stereo (8000 left, 2666 right) and on both sides in mono.
  const auto stereo_words = wav_samples(stereo);
  const auto mono_words = wav_samples(mono);
  ASSERT_EQ(stereo_words.size(), 3 * frame_sample_pairs);
  ASSERT_EQ(mono_words.size(), 3 * frame_sample_pairs);
  EXPECT_EQ(stereo_words[frame_sample_pairs + 100], 2666u << 16 | 8000u);
  EXPECT_EQ(mono_words[frame_sample_pairs + 100], 8000u << 16 | 8000u);
}

// The registers of a YM or PSG file written by the tool.
TuneRecording exported_registers(const fs::path& path) {
  const auto bytes = read_bytes(path);
  TuneRecording recording;
  const bool ym = path.extension() == ".ym";
  const char* problem = ym ? read_ym(bytes.data(), bytes.size(), recording)
                           : read_psg(bytes.data(), bytes.size(), recording);
  EXPECT_EQ(problem, nullptr) << path;
  return recording;
}

std::string without_padding(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? ""
                                    : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

TEST(VolmiraRender, AllWritesEveryTuneInPlaylistOrderInEachFormat) {
  for (const std::string format : {"wav", "ym", "psg"}) {
    SCOPED_TRACE(format);
    const fs::path dir = work_dir() / format;
    fs::remove_all(dir);
    // Sound is slow to make: three frames of each tune show the tags and the order.
    const std::string frames = format == "wav" ? " --frames 3" : "";
    const ToolRun run = render("--all " + dir.string() + " --format " + format + frames);
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors, "") << "a progress line although stderr is no terminal";
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), size_t{playlist_length});
    EXPECT_EQ(names[0], "01-Volmira_Rising,_the_Opening_Act." + format);
    EXPECT_EQ(names[7], "08-Slap_Circuit,_a_Dorian_Funk_Jam." + format);
    for (int entry = 0; entry < playlist_length; ++entry) {
      const std::string& name = names[entry];
      SCOPED_TRACE(name);
      char number[4];
      std::snprintf(number, sizeof number, "%02d", entry + 1);
      EXPECT_EQ(name.substr(0, 3), std::string(number) + "-");
      EXPECT_EQ(name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                       "0123456789-.,()!'_"),
                std::string::npos);
      EXPECT_EQ(name.find("__"), std::string::npos);
      const AssetView asset = find_asset(static_cast<uint16_t>(playlist[entry]));
      const TuneRecording tune = tune_recording(asset.data);
      if (format == "wav") {
        EXPECT_EQ(wav_samples(dir / name).size(), 3 * frame_sample_pairs);
        const std::map<std::string, std::string> tags{{"INAM", without_padding(tune.title)},
                                                      {"IART", without_padding(tune.credit)},
                                                      {"IPRD", "Volmira"},
                                                      {"ITRK", std::to_string(entry + 1)}};
        EXPECT_EQ(wav_tags(dir / name), tags);
        if (entry == 7) {  // the tune stores its title with a padding space at the end
          EXPECT_EQ(tune.title, "Slap Circuit, a Dorian Funk Jam ");
          EXPECT_EQ(tags.at("INAM"), "Slap Circuit, a Dorian Funk Jam");
        }
      } else {
        const TuneRecording back = exported_registers(dir / name);
        EXPECT_EQ(back.frame_count, tune.frame_count);
        EXPECT_TRUE(back.planes == tune.planes) << "registers differ from the tune's";
        if (format == "ym") {
          EXPECT_EQ(back.title, without_padding(tune.title));
        }
      }
    }
  }
}

TEST(VolmiraRender, FramesCutsAnExportAndTheLoopWithIt) {
  // Tune 102 loops back to frame 672.
  struct Case {
    std::string frames;
    uint32_t kept, loop;
  };
  for (const Case& c : {Case{"100", 100, 0}, Case{"673", 673, 672}}) {
    SCOPED_TRACE(c.frames);
    for (const std::string format : {"ym", "psg"}) {
      const fs::path out = work_dir() / ("cut." + format);
      ASSERT_EQ(render("--tune 102 --format " + format + " --frames " + c.frames + " --out " +
                       out.string())
                    .status,
                0);
      const TuneRecording back = exported_registers(out);
      const TuneRecording tune = tune_recording(find_asset(102).data);
      ASSERT_EQ(back.frame_count, c.kept);
      if (format == "ym") {
        EXPECT_EQ(back.loop_frame, c.loop);
      }
      for (size_t reg = 0; reg < 14; ++reg) {
        for (size_t frame = 0; frame < c.kept; ++frame) {
          ASSERT_EQ(back.value(reg, frame), tune.value(reg, frame)) << reg << " " << frame;
        }
      }
    }
  }
}

TEST(VolmiraRender, WavTagsKeepTheChunkSizesEvenAndTheRiffSizeWhole) {
  // Title of 4 characters (5 with the terminator: padded), credit of 5 (6: not padded).
  const fs::path tune = work_dir() / "tune.bin";
  write_bytes(tune, tune_bytes("Odd!", "Even5", repeated(loud_a_frame(), 2)));
  const fs::path out = work_dir() / "out.wav";
  ASSERT_EQ(render("--file " + tune.string() + " --out " + out.string()).status, 0);
  const auto chunks = wav_chunks(out);
  ASSERT_EQ(chunks.size(), 3u);
  EXPECT_EQ(chunks[1].second.size() % 2, 0u);
  EXPECT_EQ(wav_tags(out),
            (std::map<std::string, std::string>{{"INAM", "Odd!"}, {"IART", "Even5"}}));
  EXPECT_EQ(wav_samples(out).size(), 2 * frame_sample_pairs);
}

// The embedded tune 114 in every form --file reads sounds exactly like the tune itself.
TEST(VolmiraRender, FileReadsYmLhaPackedYmPsgAndVtxAsTheTuneItself) {
  const fs::path dir = work_dir();
  const std::string frames = " --frames 300";
  ASSERT_EQ(render("--tune 114 --out " + (dir / "tune.wav").string() + frames).status, 0);
  const auto expected = wav_samples(dir / "tune.wav");
  ASSERT_EQ(expected.size(), 300 * frame_sample_pairs);
  for (const char* format : {"ym", "psg"}) {
    const fs::path file = dir / (std::string("tune.") + format);
    ASSERT_EQ(
        render("--tune 114 --format " + std::string(format) + " --out " + file.string()).status, 0);
  }
  // The same tune as a YM5 file, frame by frame, and both YM files packed.
  const TuneRecording tune = tune_recording(find_asset(114).data);
  YmFile ym5;
  ym5.interleaved = false;
  for (size_t f = 0; f < tune.frame_count; ++f) {
    YmFrame frame{};
    for (size_t r = 0; r < 14; ++r) frame[r] = tune.value(r, f);
    ym5.frames.push_back(frame);
  }
  write_bytes(dir / "tune5.ym", ym_bytes(ym5));
  write_bytes(dir / "tune.lha", lha_stored("tune.ym", read_bytes(dir / "tune.ym")));
  write_bytes(dir / "tune5.lzh", lha_stored("tune5.ym", read_bytes(dir / "tune5.ym")));
  // And as a VTX file of the disk's own setup: a YM chip at its clock, 50 Hz, ACB.
  VtxFile vtx;
  vtx.magic = "ym";
  vtx.mode = 2;
  vtx.frames = ym5.frames;
  write_bytes(dir / "tune.vtx", vtx_bytes(vtx));
  for (const char* name :
       {"tune.ym", "tune5.ym", "tune.lha", "tune5.lzh", "tune.psg", "tune.vtx"}) {
    SCOPED_TRACE(name);
    const fs::path out = dir / "out.wav";
    fs::remove(out);
    const ToolRun run =
        render("--file " + (dir / name).string() + " --out " + out.string() + frames);
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_TRUE(wav_samples(out) == expected) << "sound differs from the tune's";
  }
}

TEST(VolmiraRender, RejectsBadInputWithOneLineStatusTwoAndNoOutput) {
  const fs::path dir = work_dir();
  const auto good = tune_bytes("Title", "Credit", repeated(loud_a_frame(), 2));
  auto wrong_magic = good;
  wrong_magic[0] = 'X';
  auto too_long = good;
  too_long.push_back(0);
  auto too_short = good;
  too_short.pop_back();
  write_bytes(dir / "good.bin", good);
  write_bytes(dir / "magic.bin", wrong_magic);
  write_bytes(dir / "long.bin", too_long);
  write_bytes(dir / "short.bin", too_short);
  write_bytes(dir / "header.bin", {'K', 'V', 'R', '!', 1});
  write_bytes(dir / "title.bin", {'K', 'V', 'R', '!', 0, 0, 0, 0, 'T', 'i'});
  write_bytes(dir / "credit.bin", {'K', 'V', 'R', '!', 0, 0, 0, 0, 'T', 0, 'C'});
  // YM files: a good one, then each fault in turn.
  YmFile ym;
  ym.frames = std::vector<YmFrame>(3, YmFrame{});
  const auto good_ym = ym_bytes(ym);
  const auto ym_with = [&](auto change) {
    YmFile changed = ym;
    change(changed);
    return ym_bytes(changed);
  };
  write_bytes(dir / "ym_header.ym", std::vector<uint8_t>(good_ym.begin(), good_ym.begin() + 30));
  write_bytes(dir / "ym_version.ym", ym_with([](YmFile& y) { y.magic = "YM1!"; }));
  write_bytes(dir / "ym_magic.ym", ym_with([](YmFile& y) { y.magic = "YX5!"; }));
  auto no_check = good_ym;
  no_check[4] = 'l';
  write_bytes(dir / "ym_check.ym", no_check);
  write_bytes(dir / "ym_frames.ym", std::vector<uint8_t>(good_ym.begin(), good_ym.end() - 8));
  auto many_frames = good_ym;
  many_frames[13] = 1;  // 65539 frames, of which the file holds 3
  write_bytes(dir / "ym_many.ym", many_frames);
  write_bytes(dir / "ym_rate.ym", ym_with([](YmFile& y) { y.rate = 1001; }));
  write_bytes(dir / "ym_clock.ym", ym_with([](YmFile& y) { y.clock = 0; }));
  auto big_drum = ym_with([](YmFile& y) { y.digidrums = {{1, 2}}; });
  auto cut_drum = big_drum;
  big_drum[35] = 0x7f;  // the drum's size, high byte
  write_bytes(dir / "ym_drum.ym", big_drum);
  cut_drum[36] = 0x10;  // 1 MiB and 2 bytes: more than the file holds
  write_bytes(dir / "ym_drum_cut.ym", cut_drum);
  const std::string texts_cut(good_ym.begin(), good_ym.begin() + 34 + 5);
  write_bytes(dir / "ym_texts.ym", std::vector<uint8_t>(texts_cut.begin(), texts_cut.end()));
  // LHA archives of the good YM file: lying about its size, damaged, cut, not YM inside.
  write_bytes(dir / "lha_huge.lha", lha_stored("a.ym", good_ym, 0xfffffff0));
  write_bytes(dir / "lha_limit.lha", lha_stored("a.ym", good_ym, ym_largest_file_bytes + 1));
  auto damaged = lha_stored("a.ym", good_ym);
  damaged[40] ^= 0x55;
  write_bytes(dir / "lha_damaged.lha", damaged);
  const auto whole = lha_stored("a.ym", good_ym);
  write_bytes(dir / "lha_cut.lha", std::vector<uint8_t>(whole.begin(), whole.begin() + 12));
  write_bytes(dir / "lha_data_cut.lha", std::vector<uint8_t>(whole.begin(), whole.end() - 20));
  write_bytes(dir / "lha_psg.lha", lha_stored("a.psg", {'P', 'S', 'G', 0x1a}));
  // A VTX file whose packed frames are cut short.
  VtxFile vtx;
  vtx.frames.assign(20, YmFrame{});
  const auto whole_vtx = vtx_bytes(vtx);
  write_bytes(dir / "vtx_cut.vtx", std::vector<uint8_t>(whole_vtx.begin(), whole_vtx.end() - 30));
  // PSG files.
  const std::vector<uint8_t> psg_header{'P', 'S', 'G', 0x1a, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  const auto psg_with = [&](std::vector<uint8_t> stream) {
    stream.insert(stream.begin(), psg_header.begin(), psg_header.end());
    return stream;
  };
  write_bytes(dir / "psg_header.psg", {'P', 'S', 'G', 0x1a, 0, 0});
  write_bytes(dir / "psg_magic.psg", {'P', 'S', 'G', 0x1b, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  write_bytes(dir / "psg_byte.psg", psg_with({0, 1, 0xff, 0x20, 1, 0xff}));
  write_bytes(dir / "psg_fe.psg", psg_with({0, 1, 0xff, 0xfe}));
  write_bytes(dir / "psg_value.psg", psg_with({0, 1, 0xff, 7}));
  const std::string out = (dir / "out.wav").string();
  const std::string file = "--out " + out + " --file " + dir.string() + "/";
  struct Case {
    std::string arguments;
    std::string names;  // a part of the message
  };
  const Case cases[] = {
      {"--loud --tune 114 --out " + out, "unknown option --loud"},
      {"--out " + out + " --tune", "--tune needs a value"},
      {"--tune 114", "--out"},
      {"--out " + out, "--tune"},
      {"--tune 114 " + file + "good.bin", "one of"},
      {"--out " + out + " --tune 60000", "unknown tune id 60000"},
      {"--out " + out + " --tune 109", "unknown tune id 109"},
      {"--out " + out + " --tune 70000", "unknown tune id 70000"},
      {"--out " + out + " --tune twelve", "--tune needs a whole number"},
      {file + "good.bin --frames -1", "--frames needs a whole number"},
      {file + "missing.bin", "cannot read"},
      {"--out " + out + " --file " + dir.string(), "cannot read"},
      {file + "magic.bin", "magic"},
      {file + "header.bin", "shorter"},
      {file + "title.bin", "title"},
      {file + "credit.bin", "credit"},
      {file + "long.bin", "length"},
      {file + "short.bin", "length"},
      {file + "ym_header.ym", "shorter than a YM header"},
      {file + "ym_version.ym", "YM version other than YM2 to YM6"},
      {file + "ym_magic.ym", "wrong magic"},
      {file + "ym_check.ym", "LeOnArD!"},
      {file + "ym_frames.ym", "frame count beyond the data"},
      {file + "ym_many.ym", "frame count beyond the data"},
      {file + "ym_rate.ym", "frame rate above 1000 Hz"},
      {file + "ym_clock.ym", "chip clock below 100 kHz"},
      {file + "ym_drum.ym", "digidrums of more than 2 MiB in all"},
      {file + "ym_drum_cut.ym", "digidrum beyond the end"},
      {file + "ym_texts.ym", "texts without a terminating 0 byte"},
      {file + "lha_huge.lha", "more than a tune holds"},
      {file + "lha_limit.lha", "more than a tune holds"},
      {file + "lha_damaged.lha", "checksum"},
      {file + "lha_cut.lha", "without a readable file header"},
      {file + "lha_data_cut.lha", "checksum"},
      {file + "lha_psg.lha", "not a YM file"},
      {file + "vtx_cut.vtx", "VTX frames end before their declared size"},
      {file + "psg_header.psg", "shorter than a PSG header"},
      {file + "psg_magic.psg", "wrong magic"},
      {file + "psg_byte.psg", "neither a register nor a marker"},
      {file + "psg_fe.psg", "0xFE marker without its frame count"},
      {file + "psg_value.psg", "register write without its value"},
      {file + "good.bin --format flac", "--format is wav, ym or psg"},
      {file + "good.bin --format ym --mono", "--mono is for --format wav"},
      {"--all " + dir.string() + " --out " + out, "without --out"},
      {"--all " + dir.string() + " --tune 114", "one of"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    fs::remove(out);
    const ToolRun run = render(c.arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.errors.find(c.names), std::string::npos) << run.errors;
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
    EXPECT_FALSE(fs::exists(out));
  }
}

// The tune ids that --help gives for --tune, as its "A to B" ranges.
std::set<uint32_t> tune_ids_in_help() {
  const std::string help =
      run_program(std::string(VOLMIRA_BINARY_DIR) + "/volmira-render --help").output;
  const size_t from = help.find("  --tune ID");
  const std::string text = help.substr(from, help.find("  --file", from) - from);
  const std::regex range(R"((\d+) to (\d+))");
  std::set<uint32_t> ids;
  for (auto match = std::sregex_iterator(text.begin(), text.end(), range);
       match != std::sregex_iterator(); ++match) {
    for (uint32_t id = std::stoul((*match)[1]); id <= std::stoul((*match)[2]); ++id) ids.insert(id);
  }
  return ids;
}

TEST(VolmiraRender, HelpGivesEveryTuneIdItTakesAndNoOther) {
  const std::set<uint32_t> given = tune_ids_in_help();
  EXPECT_EQ(given.size(), static_cast<size_t>(playlist_length));
  const std::string out = (work_dir() / "tune.wav").string();
  for (uint32_t id = 95; id <= 140; ++id) {
    const ToolRun run = render("--tune " + std::to_string(id) + " --frames 1 --out " + out);
    EXPECT_EQ(run.status == 0, given.count(id) == 1) << id << ": " << run.errors;
  }
}

// A file longer than a tune can be plays its first 65535 frames, and says so.
TEST(VolmiraRender, AFileOfMoreFramesThanARecordingHoldsPlaysItsFirstAndSaysSo) {
  const fs::path dir = work_dir();
  std::vector<uint8_t> psg{'P', 'S', 'G', 0x1a, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  for (int i = 0; i < 1029; ++i) psg.insert(psg.end(), {0xfe, 0xff});  // 1049580 frames
  write_bytes(dir / "many.psg", psg);
  const fs::path out = dir / "kept.psg";
  const ToolRun run =
      render("--file " + (dir / "many.psg").string() + " --out " + out.string() + " --format psg");
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_NE(run.errors.find("many.psg plays the first 1048576 of its 1049580 frames"),
            std::string::npos)
      << run.errors;
  EXPECT_EQ(exported_registers(out).frame_count, 1048576u);
}

struct EmbeddedTuneRender : testing::TestWithParam<uint16_t> {};

TEST_P(EmbeddedTuneRender, GivesEightHundredEightyTwoSamplePairsPerFrame) {
  const AssetView tune = find_asset(GetParam());
  const size_t frames = tune.data[4] | tune.data[5] << 8;
  const fs::path out = work_dir() / "out.wav";
  const ToolRun run = render("--tune " + std::to_string(GetParam()) + " --out " + out.string());
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(wav_samples(out).size(), frames * frame_sample_pairs);
  fs::remove(out);
}

INSTANTIATE_TEST_SUITE_P(EveryEmbeddedTune, EmbeddedTuneRender,
                         testing::ValuesIn(embedded_tune_ids()),
                         [](const auto& info) { return std::to_string(info.param); });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(EmbeddedTuneRender);

}  // namespace
}  // namespace volmira
