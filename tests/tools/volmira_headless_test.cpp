/*
 * Runs the volmira-headless program through the shell and judges it by its exit status and by the
 * PNG snapshots and WAVE recording it leaves in a folder from fresh_dir. Two runs with the same
 * arguments are compared byte for byte. For the clicks, the snapshots are decoded into pixels, and
 * the checks look at one text line and at the images of two buttons. Clicks and snapshots are
 * placed by frame number, so a run must finish with status 0 before its pictures are read.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "assets/asset_lookup.h"
#include "tests/support/fresh_folder.h"
#include "tools/files/png_file.h"

namespace volmira {
namespace {

namespace fs = std::filesystem;

const std::string tool = std::string(VOLMIRA_BINARY_DIR) + "/volmira-headless";

int run_tool(const std::string& arguments) {
  const int status = std::system((tool + " " + arguments + " 2>/dev/null").c_str());
  // std::system gives a wait status, which must be unpacked to get the exit code. Anything but a
  // normal exit becomes -1, a value no test here expects.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<char> file_bytes(const fs::path& path) {
  // A file that cannot be opened gives an empty vector, so two missing files would compare equal.
  // The caller checks for that before it compares.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

fs::path fresh_dir(const std::string& name) {
  return fresh_folder("volmira_headless_test", name);
}

TEST(VolmiraHeadless, TheSameArgumentsGiveTheSameFiles) {
  const std::string script =
      " --frames 700 --click next@40 --click stop@300 --click play@420 --click mode@560"
      " --snapshot 1 --snapshot 250 --snapshot 700 --audio";
  const fs::path first = fresh_dir("first");
  const fs::path second = fresh_dir("second");
  ASSERT_EQ(run_tool("--out-dir " + first.string() + script), 0);
  ASSERT_EQ(run_tool("--out-dir " + second.string() + script), 0);
  for (const char* name : {"frame-1.png", "frame-250.png", "frame-700.png", "audio.wav"}) {
    const std::vector<char> a = file_bytes(first / name);
    ASSERT_FALSE(a.empty()) << name;
    EXPECT_TRUE(a == file_bytes(second / name)) << name << " differs between runs";
  }
  // A WAVE header and whole frames of 882 sample pairs.
  const size_t sound_bytes = file_bytes(first / "audio.wav").size() - 44;
  EXPECT_GT(sound_bytes, 0u);
  // A pair is two 16-bit samples, so a frame takes 882 × 4 = 3528 bytes.
  EXPECT_EQ(sound_bytes % 3528, 0u);
  // Shows that the snapshots can differ at all; otherwise the comparison of the two runs would
  // also pass on a picture that stands still.
  EXPECT_FALSE(file_bytes(first / "frame-250.png") == file_bytes(first / "frame-700.png"));
}

// A snapshot as the window's pixels, 286 × 236.
struct Snapshot {
  // One word a pixel, row after row, with red in bits 16 to 23, green in 8 to 15 and blue in the
  // lowest byte.
  std::vector<uint32_t> pixels;
  int width = 0;
  int height = 0;

  uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  bool info_line_black() const {
    // The text area is 256 × 7 pixels, and a single lit pixel in it is enough for false.
    for (int y = 23; y <= 29; ++y)
      for (int x = 15; x <= 270; ++x)
        if (at(x, y) != 0) return false;
    return true;
  }
  // True when the 16 × 16 button at (266, y) is image j of a strip asset.
  bool button_shows(uint16_t strip, int j, int y) const {
    const uint8_t* rgb = find_asset(strip).data;
    for (int dy = 0; dy < 16; ++dy)
      for (int dx = 0; dx < 16; ++dx) {
        // A strip row is 240 bytes, which is five images of 16 pixels at 3 bytes each, so image j
        // starts 48 × j bytes into the row. For j = 2, dy = 1, dx = 3 the offset is 240 + 96 + 9 =
        // 345.
        const uint8_t* t = rgb + 240 * dy + 48 * j + 3 * dx;
        if (at(266 + dx, y + dy) != (uint32_t{t[0]} << 16 | uint32_t{t[1]} << 8 | t[2]))
          return false;
      }
    return true;
  }
};

Snapshot snapshot(const fs::path& dir, int frame) {
  Snapshot s;
  // ASSERT macros need a function returning void, so a failed read is recorded here and the test
  // goes on.
  EXPECT_TRUE(read_png((dir / ("frame-" + std::to_string(frame) + ".png")).string(), s.pixels,
                       s.width, s.height))
      << frame;
  EXPECT_EQ(s.width, 286);
  EXPECT_EQ(s.height, 236);
  return s;
}

// A click just before show frame F is acted on in frame F, whose snapshot shows its
// button pressed; the pressed look lasts 30 paints, one per show frame at the
// default tick, and a click while it lasts is ignored.
TEST(VolmiraHeadless, ClicksActInTheirFrameAndSnapshotsShowTheEndOfTheirFrame) {
  constexpr uint16_t normal = 170;
  constexpr uint16_t pressed = 171;
  constexpr int stop_y = 199;
  constexpr int play_y = 181;
  const fs::path dir = fresh_dir("clicks");
  ASSERT_EQ(run_tool("--out-dir " + dir.string() +
                     " --frames 60 --click stop@20 --click play@50 --click play@51"
                     " --snapshot 19 --snapshot 20 --snapshot 49 --snapshot 50 --snapshot 51"
                     " --snapshot 60"),
            0);
  // The frames stand on both sides of a change: 19 and 20 around the press of stop, 49 and 50
  // around its release, 50 and 51 around the click that counts.
  const Snapshot s19 = snapshot(dir, 19), s20 = snapshot(dir, 20), s49 = snapshot(dir, 49),
                 s50 = snapshot(dir, 50), s51 = snapshot(dir, 51), s60 = snapshot(dir, 60);
  EXPECT_FALSE(s19.info_line_black());
  EXPECT_TRUE(s19.button_shows(normal, 2, stop_y));
  EXPECT_TRUE(s20.info_line_black()) << "the stop blanks the line in its own frame";
  EXPECT_TRUE(s20.button_shows(pressed, 2, stop_y));
  // Pressed in frame 20, the button keeps the look for paints 20 to 49, which are 30, so frame 50
  // is the first normal one.
  EXPECT_TRUE(s49.button_shows(pressed, 2, stop_y));
  EXPECT_TRUE(s50.button_shows(normal, 2, stop_y));
  EXPECT_TRUE(s50.button_shows(normal, 1, play_y)) << "play@50 came while stop looked pressed";
  EXPECT_TRUE(s50.info_line_black());
  EXPECT_TRUE(s51.button_shows(pressed, 1, play_y));
  EXPECT_TRUE(s51.info_line_black()) << "a restarted slide shows offset 0 first";
  EXPECT_FALSE(s60.info_line_black()) << "the title slides in again";

  // At 3 ms a tick, a show frame comes every second idle tick: two paints a frame.
  const fs::path fast = fresh_dir("clicks-3ms");
  ASSERT_EQ(run_tool("--out-dir " + fast.string() +
                     " --tick-ms 3 --frames 40 --click stop@20 --snapshot 20 --snapshot 34"
                     " --snapshot 35"),
            0);
  // 30 paints at two a frame last 15 frames, from 20 to 34.
  EXPECT_TRUE(snapshot(fast, 20).button_shows(pressed, 2, stop_y));
  EXPECT_TRUE(snapshot(fast, 34).button_shows(pressed, 2, stop_y));
  EXPECT_TRUE(snapshot(fast, 35).button_shows(normal, 2, stop_y));
}

TEST(VolmiraHeadless, BadArgumentsExitWithStatus2) {
  const std::string dir = fresh_dir("bad").string();
  // The cases leave out a needed option or value, name something unknown, or go out of range. With
  // 10 frames, clicks and drops at 0 and 11 are both refused.
  const std::string bad[] = {
      "",
      "--out-dir " + dir,
      "--frames 10",
      "--frames 0 --out-dir " + dir,
      "--frames ten --out-dir " + dir,
      "--frames 10 --out-dir " + dir + " --tick-ms 0",
      "--frames 10 --out-dir " + dir + " --click pause@3",
      "--frames 10 --out-dir " + dir + " --click next",
      "--frames 10 --out-dir " + dir + " --click next@0",
      "--frames 10 --out-dir " + dir + " --snapshot 11",
      "--frames 10 --out-dir " + dir + " --click stop@11",
      "--frames 10 --out-dir " + dir + " --snapshot",
      "--frames 10 --out-dir " + dir + " --loud",
      "--frames 10 --out-dir " + dir + " --drop a.ym",
      "--frames 10 --out-dir " + dir + " --drop a.ym@0",
      "--frames 10 --out-dir " + dir + " --drop a.ym@11",
  };
  for (const std::string& arguments : bad) EXPECT_EQ(run_tool(arguments), 2) << arguments;
  // A good command line into the same folder succeeds, so the refusals above come from the
  // arguments.
  EXPECT_EQ(run_tool("--frames 10 --tick-ms 6 --out-dir " + dir), 0);
}

}  // namespace
}  // namespace volmira
