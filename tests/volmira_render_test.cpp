/*
 * Runs the volmira-render binary on embedded tunes and on small tune files built here, then checks
 * the WAVE files and messages it produces. render() starts the tool and collects its status and
 * stderr; wav_samples() verifies the header before handing back the sound as one 32-bit word per
 * stereo pair. The tests use those words to check length, channel placement and, for bad input,
 * that no recording is left behind. Their files live in work_dir(), which depends on the running
 * test.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "assets/asset_lookup.h"
#include "tests/embedded_tunes.h"
#include "tests/tune_bytes.h"

namespace volmira {
namespace {

namespace fs = std::filesystem;

constexpr size_t wav_header_bytes = 44;
// At 44100 Hz this is a fiftieth of a second.
constexpr size_t frame_sample_pairs = 882;

struct ToolRun {
  int status = -1;
  std::string errors;  // what the tool wrote on stderr
};

// Must be called from within a running test, as current_test_info() is null elsewhere. The name
// keeps tests apart when they run in parallel; for a parameterized test it contains a slash, which
// gives a nested directory for each parameter.
fs::path work_dir() {
  const fs::path dir = fs::path(VOLMIRA_BINARY_DIR) / "volmira_render_test" /
                       testing::UnitTest::GetInstance()->current_test_info()->name();
  fs::create_directories(dir);
  return dir;
}

std::vector<uint8_t> read_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_bytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // tool is started on it.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

ToolRun render(const std::string& arguments) {
  // The shell truncates this file on each run, so the text read back belongs to the latest run
  // only.
  const fs::path errors = work_dir() / "stderr.txt";
  const std::string command =
      std::string(VOLMIRA_BINARY_DIR) + "/volmira-render " + arguments + " 2>" + errors.string();
  const int raw = std::system(command.c_str());
  const auto text = read_bytes(errors);
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, std::string(text.begin(), text.end())};
}

uint32_t u32_at(const std::vector<uint8_t>& bytes, size_t at) {
  uint32_t value;
  // Copies in host byte order, so the comparisons with WAVE's little-endian fields hold on a
  // little-endian machine. The caller must make sure that 4 bytes exist at `at`.
  std::memcpy(&value, &bytes[at], 4);
  return value;
}

// The sample words of a WAVE file written by the tool, after checking its header.
std::vector<uint32_t> wav_samples(const fs::path& path) {
  const auto bytes = read_bytes(path);
  EXPECT_GE(bytes.size(), wav_header_bytes);
  // EXPECT_GE only records the failure, so this return is what prevents reads past the end. The
  // ASSERT macros can't be used in a function that returns a value.
  if (bytes.size() < wav_header_bytes) return {};
  // Little-endian fields: 0x44, 0xac is 44100, and the four bytes after the rate are 44100 × 4 =
  // 176400 bytes per second.
  const uint8_t format[] = {1, 0, 2, 0, 0x44, 0xac, 0, 0, 0x10, 0xb1, 2, 0, 4, 0, 16, 0};
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
  // The RIFF size leaves out the 8 bytes that hold the tag and the size itself.
  EXPECT_EQ(u32_at(bytes, 4), bytes.size() - 8);
  EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
  EXPECT_EQ(u32_at(bytes, 16), 16u);
  EXPECT_EQ(std::memcmp(&bytes[20], format, sizeof format), 0) << "not PCM, 2 ch, 44100 Hz, 16-bit";
  EXPECT_EQ(std::string(bytes.begin() + 36, bytes.begin() + 40), "data");
  EXPECT_EQ(u32_at(bytes, 40), bytes.size() - wav_header_bytes);
  // One word holds a pair: left in the low half, right in the high half.
  std::vector<uint32_t> words((bytes.size() - wav_header_bytes) / 4);
  // data() may be null for an empty vector, and memcpy() must not be given a null pointer even for
  // zero bytes.
  if (!words.empty()) std::memcpy(words.data(), bytes.data() + wav_header_bytes, words.size() * 4);
  return words;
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
  // --frames is an upper limit: 100 on a 7-frame tune still gives 7 buffers, and 0 gives a file
  // with a header only.
  const Case cases[] = {{"", 7}, {"--frames 3", 3}, {"--frames 0", 0}, {"--frames 100", 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    // Otherwise a run that wrote nothing could pass on the file of the case before.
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
  // A file too short for its header also comes back empty, but wav_samples() has then already
  // recorded a failure.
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
  // These sizes are asserted because the checks below index into the second buffer, at word 982.
  ASSERT_EQ(stereo_words.size(), 3 * frame_sample_pairs);
  ASSERT_EQ(mono_words.size(), 3 * frame_sample_pairs);
  // The shift binds tighter than the bitwise or, so 2666 lands in the right half and 8000 in the
  // left.
  EXPECT_EQ(stereo_words[frame_sample_pairs + 100], 2666u << 16 | 8000u);
  EXPECT_EQ(mono_words[frame_sample_pairs + 100], 8000u << 16 | 8000u);
}

TEST(VolmiraRender, RejectsBadInputWithOneLineStatusTwoAndNoOutput) {
  const fs::path dir = work_dir();
  const auto good = tune_bytes("Title", "Credit", repeated(loud_a_frame(), 2));
  // Each variant differs from the good tune by a single byte, so only one check can be the cause
  // of its refusal.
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
  // The three files below end at successive stages: inside the 8-byte header, inside a title with
  // no closing zero, and inside a credit after a properly closed title.
  write_bytes(dir / "header.bin", {'K', 'V', 'R', '!', 1});
  write_bytes(dir / "title.bin", {'K', 'V', 'R', '!', 0, 0, 0, 0, 'T', 'i'});
  write_bytes(dir / "credit.bin", {'K', 'V', 'R', '!', 0, 0, 0, 0, 'T', 0, 'C'});
  const std::string out = (dir / "out.wav").string();
  const std::string file = "--out " + out + " --file " + dir.string() + "/";
  struct Case {
    std::string arguments;
    std::string names;  // a part of the message
  };
  // 70000 doesn't fit in 16 bits and would become 4464 if cut down, so the message must show the
  // number as it was typed.
  const Case cases[] = {
      {"--loud --tune 114 --out " + out, "unknown option --loud"},
      {"--out " + out + " --tune", "--tune needs a value"},
      {"--tune 114", "--out"},
      {"--out " + out, "--tune"},
      {"--tune 114 " + file + "good.bin", "either"},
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
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    // Starting without the file makes its absence afterwards proof that this run wrote none.
    fs::remove(out);
    const ToolRun run = render(c.arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.errors.find(c.names), std::string::npos) << run.errors;
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
    EXPECT_FALSE(fs::exists(out));
  }
}

struct EmbeddedTuneRender : testing::TestWithParam<uint16_t> {};

TEST_P(EmbeddedTuneRender, GivesEightHundredEightyTwoSamplePairsPerFrame) {
  const AssetView tune = find_asset(GetParam());
  // The frame count is stored low byte first: bytes 0x2c and 0x01 give 300 frames.
  const size_t frames = tune.data[4] | tune.data[5] << 8;
  const fs::path out = work_dir() / "out.wav";
  const ToolRun run = render("--tune " + std::to_string(GetParam()) + " --out " + out.string());
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(wav_samples(out).size(), frames * frame_sample_pairs);
  // At 3528 bytes per frame, 300 frames already take about 1 MB, and each tune has a directory of
  // its own.
  fs::remove(out);
}

// The identifier becomes the test's name suffix, so the list must not hold duplicates.
INSTANTIATE_TEST_SUITE_P(EveryEmbeddedTune, EmbeddedTuneRender,
                         testing::ValuesIn(embedded_tune_ids()),
                         [](const auto& info) { return std::to_string(info.param); });
// With an empty list of tunes no test is generated, which googletest would otherwise report as a
// failure.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(EmbeddedTuneRender);

}  // namespace
}  // namespace volmira
