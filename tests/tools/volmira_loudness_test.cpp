/*
 * Runs volmira-loudness and checks the text it prints, which has a line for each tune named,
 * starting with the tune's identifier and its integrated loudness. The figure must agree with
 * measure_loudness run on the same tune in this process, and the line must stay the same when the
 * tune is read from a directory. Arguments the tool cannot use must give status 2 and a single
 * line that starts with the program's name.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include "assets/asset_lookup.h"
#include "tests/support/program_run.h"
#include "tools/tunes/tune_loudness.h"
#include "tools/tunes/tune_playback.h"

namespace volmira {
namespace {

namespace fs = std::filesystem;

// Runs volmira-loudness with `arguments`, stderr folded into the output.
ProgramRun loudness(const std::string& arguments) {
  return run_program(std::string(VOLMIRA_BINARY_DIR) + "/volmira-loudness " + arguments);
}

// The report line of one tune: its words after the identifier.
std::string tune_line(const std::string& out, const std::string& id) {
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string first;
    // The whole first word is compared, so 114 does not match a line that starts with 1140.
    // Without a match the result is empty, which the tests use to see that a tune was not
    // reported.
    if (words >> first && first == id) return line;
  }
  return {};
}

TEST(VolmiraLoudness, ReportsTheTunesNamedFromTheEmbeddedAssetsOrADirectory) {
  const ProgramRun embedded = loudness("--tune 114 --tune 122 --histories 1");
  ASSERT_EQ(embedded.status, 0) << embedded.output;
  const std::string line = tune_line(embedded.output, "114");
  ASSERT_FALSE(line.empty()) << embedded.output;
  EXPECT_FALSE(tune_line(embedded.output, "122").empty()) << embedded.output;
  EXPECT_TRUE(tune_line(embedded.output, "101").empty()) << embedded.output;
  EXPECT_NE(embedded.output.find("integrated LUFS"), std::string::npos) << embedded.output;
  // The same figure as the library gives for the same render.
  std::istringstream words(line);
  std::string id;
  double lufs = 0;
  // The line still starts with the identifier, so that word is read before the figure.
  words >> id >> lufs;
  const LoudnessFigures figures =
      measure_loudness(render_tune(find_asset(114).data), LoudnessDetail::integrated);
  EXPECT_NEAR(lufs, figures.integrated_lufs, 0.01);

  // This folder is kept between runs, so the copy must be allowed to overwrite the file of an
  // earlier one.
  const fs::path dir = fs::path(VOLMIRA_BINARY_DIR) / "volmira_loudness_test";
  fs::create_directories(dir);
  fs::copy_file(fs::path(VOLMIRA_SOURCE_DIR) / "assets/data/114.bin", dir / "114.bin",
                fs::copy_options::overwrite_existing);
  const ProgramRun from_dir = loudness("--dir " + dir.string() + " --tune 114 --histories 1");
  ASSERT_EQ(from_dir.status, 0) << from_dir.output;
  EXPECT_EQ(tune_line(from_dir.output, "114"), line);
  // The third-octave shares: 30 bands, all below the whole.
  const ProgramRun bands = loudness("--tune 114 --histories 0 --bands");
  ASSERT_EQ(bands.status, 0) << bands.output;
  const size_t at = bands.output.find("bands of 114:");
  ASSERT_NE(at, std::string::npos) << bands.output;
  // "bands of 114:" is 13 characters long. The text is cut at the end of its line so that numbers
  // further down are not counted.
  std::istringstream shares(bands.output.substr(at + 13, bands.output.find('\n', at) - at - 13));
  int count = 0;
  for (double share; shares >> share; ++count) EXPECT_LT(share, 0);
  EXPECT_EQ(count, 30);
}

TEST(VolmiraLoudness, RefusesBadArgumentsWithOneLine) {
  for (const char* arguments : {"--loud", "--tune", "--tune 999", "--tune 109", "--histories many",
                                "--histories -1", "--dir /nonexistent/volmira --tune 114"}) {
    SCOPED_TRACE(arguments);
    const ProgramRun run = loudness(arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.output.rfind("volmira-loudness: ", 0), 0u) << run.output;
    // One newline in all means one line, and that it is ended.
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
  }
}

}  // namespace
}  // namespace volmira
