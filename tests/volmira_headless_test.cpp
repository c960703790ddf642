/*
 * Runs the volmira-headless binary as a child process and judges it by its exit status and the
 * files it leaves. One test repeats a scripted run in two directories and compares the results
 * byte by byte; the other feeds it faulty arguments. Both go through run_tool() and take their
 * directories from fresh_dir(), so results of an earlier run can't be mistaken for new ones.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace volmira {
namespace {

namespace fs = std::filesystem;

const std::string tool = std::string(VOLMIRA_BINARY_DIR) + "/volmira-headless";

int run_tool(const std::string& arguments) {
  const int status = std::system((tool + " " + arguments + " 2>/dev/null").c_str());
  // std::system() returns a wait status, not the exit code. A tool ended by a signal gives -1,
  // which matches neither 0 nor 2.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A file that can't be opened gives an empty vector, so callers must rule out emptiness before a
// comparison means anything.
std::vector<char> file_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Inside this build's own tree, so that runs from other builds never share it.
fs::path fresh_dir(const std::string& name) {
  const fs::path dir = fs::path(VOLMIRA_BINARY_DIR) / "volmira_headless_test" / name;
  // The directory is removed but not made again, so the tool has to create it.
  fs::remove_all(dir);
  return dir;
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
  // 882 pairs of 4 bytes make 3528 bytes per frame.
  EXPECT_EQ(sound_bytes % 3528, 0u);
  EXPECT_FALSE(file_bytes(first / "frame-250.png") == file_bytes(first / "frame-700.png"));
}

TEST(VolmiraHeadless, BadArgumentsExitWithStatus2) {
  const std::string dir = fresh_dir("bad").string();
  // Frame numbers run from 1 to the frame count, so with 10 frames both 0 and 11 are refused.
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
  };
  for (const std::string& arguments : bad) EXPECT_EQ(run_tool(arguments), 2) << arguments;
  // Valid arguments with the same directory succeed, so the refusals above come from the
  // arguments.
  EXPECT_EQ(run_tool("--frames 10 --tick-ms 6 --out-dir " + dir), 0);
}

}  // namespace
}  // namespace volmira
