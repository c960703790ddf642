/*
 * Runs the volmira-loudness binary through a pipe and checks its report and its refusals. The
 * first test compares the printed figure with one computed in-process by render_tune() and
 * measure_loudness(), then expects the same report line when the tune is read from a directory.
 * The second expects a single prefixed message and status 2 for each bad argument list.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include "assets/asset_lookup.h"
#include "tools/tune_loudness.h"
#include "tools/tune_playback.h"

namespace volmira {
namespace {

namespace fs = std::filesystem;

struct ToolRun {
  int status = -1;
  std::string out;
};

// Runs volmira-loudness with `arguments`, stderr folded into the output.
ToolRun loudness(const std::string& arguments) {
  const std::string command =
      std::string(VOLMIRA_BINARY_DIR) + "/volmira-loudness " + arguments + " 2>&1";
  std::FILE* pipe = popen(command.c_str(), "r");
  ToolRun run;
  char chunk[4096];
  // The pipe is read to its end before pclose(), since closing it early would lose output and
  // could end a tool that is still writing.
  for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;)
    run.out.append(chunk, got);
  // pclose() waits for the tool and returns its wait status, which needs the same decoding as that
  // of std::system().
  const int raw = pclose(pipe);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return run;
}

// The report line of one tune: its words after the identifier.
std::string tune_line(const std::string& out, const std::string& id) {
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string first;
    // The whole first word must match, so "114" doesn't find a line for 1140. The line comes back
    // with its identifier, which callers have to read past.
    if (words >> first && first == id) return line;
  }
  return {};
}

TEST(VolmiraLoudness, ReportsTheTunesNamedFromTheEmbeddedAssetsOrADirectory) {
  const ToolRun embedded = loudness("--tune 114 --tune 122 --histories 1");
  ASSERT_EQ(embedded.status, 0) << embedded.out;
  const std::string line = tune_line(embedded.out, "114");
  ASSERT_FALSE(line.empty()) << embedded.out;
  EXPECT_FALSE(tune_line(embedded.out, "122").empty()) << embedded.out;
  EXPECT_TRUE(tune_line(embedded.out, "101").empty()) << embedded.out;
  EXPECT_NE(embedded.out.find("integrated LUFS"), std::string::npos) << embedded.out;
  // The same figure as the library gives for the same render.
  std::istringstream words(line);
  std::string id;
  double lufs = 0;
  words >> id >> lufs;
  const LoudnessFigures figures =
      measure_loudness(render_tune(find_asset(114).data), LoudnessDetail::integrated);
  // The printed figure has been through text, so it is compared with a tolerance.
  EXPECT_NEAR(lufs, figures.integrated_lufs, 0.01);

  const fs::path dir = fs::path(VOLMIRA_BINARY_DIR) / "volmira_loudness_test";
  fs::create_directories(dir);
  // The directory outlives the run, and without overwrite_existing a second run would fail on the
  // file already there.
  fs::copy_file(fs::path(VOLMIRA_SOURCE_DIR) / "assets/data/114.bin", dir / "114.bin",
                fs::copy_options::overwrite_existing);
  const ToolRun from_dir = loudness("--dir " + dir.string() + " --tune 114 --histories 1");
  ASSERT_EQ(from_dir.status, 0) << from_dir.out;
  EXPECT_EQ(tune_line(from_dir.out, "114"), line);
}

TEST(VolmiraLoudness, RefusesBadArgumentsWithOneLine) {
  for (const char* arguments : {"--loud", "--tune", "--tune 999", "--tune 109", "--histories many",
                                "--histories -1", "--dir /nonexistent/volmira --tune 114"}) {
    SCOPED_TRACE(arguments);
    const ToolRun run = loudness(arguments);
    EXPECT_EQ(run.status, 2);
    // rfind() with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(run.out.rfind("volmira-loudness: ", 0), 0u) << run.out;
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
  }
}

}  // namespace
}  // namespace volmira
