/*
 * Runs volmira-compose twice and compares exit status and output word for word, first with an
 * output folder that cannot be made, then with a songs folder that is not there.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/fresh_folder.h"
#include "tests/support/program_run.h"

namespace volmira {
namespace {

namespace fs = std::filesystem;

const std::string tool = std::string(VOLMIRA_BINARY_DIR) + "/volmira-compose ";

// A folder that cannot be made or read: said with the reason, status 1, and no
// song compiled.
TEST(VolmiraCompose, SaysWhyAFolderCannotBeMadeOrRead) {
  const fs::path root = fresh_folder("volmira_compose_test", "blocked");
  const fs::path under_a_file = folder_under_a_file(root, "tunes");
  const ProgramRun unmade = run_program(tool + under_a_file.string());
  EXPECT_EQ(unmade.status, 1);
  EXPECT_EQ(unmade.output,
            "volmira-compose: cannot make " + under_a_file.string() + ": Not a directory\n");

  const fs::path missing = root / "no-songs";
  const ProgramRun unread = run_program(tool + (root / "out").string() + " " + missing.string());
  EXPECT_EQ(unread.status, 1);
  EXPECT_EQ(unread.output,
            "volmira-compose: cannot read " + missing.string() + ": No such file or directory\n");
  // is_empty throws on a path that does not exist, so this also needs the tool to have made the
  // output folder before it failed on the songs.
  EXPECT_TRUE(fs::is_empty(root / "out"));
}

}  // namespace
}  // namespace volmira
