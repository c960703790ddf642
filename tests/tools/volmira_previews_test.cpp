#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/fresh_folder.h"
#include "tests/support/program_run.h"

namespace volmira {
namespace {

namespace fs = std::filesystem;

const std::string tool = std::string(VOLMIRA_BINARY_DIR) + "/volmira-previews ";

TEST(VolmiraPreviews, MakesAFolderThatIsMissing) {
  const fs::path out = fresh_folder("volmira_previews_test", "missing") / "two" / "deep";
  const ProgramRun run = run_program(tool + out.string());
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(fs::exists(out / "skin.png"));
}

// A folder that cannot be made, and a picture that cannot be written: each said
// with the reason, and status 1.
TEST(VolmiraPreviews, SaysWhyAFolderOrAPictureCannotBeWritten) {
  const fs::path root = fresh_folder("volmira_previews_test", "blocked");
  const fs::path under_a_file = folder_under_a_file(root, "previews");
  const ProgramRun unmade = run_program(tool + under_a_file.string());
  EXPECT_EQ(unmade.status, 1);
  EXPECT_EQ(unmade.output,
            "volmira-previews: cannot make " + under_a_file.string() + ": Not a directory\n");

  const fs::path out = root / "out";
  fs::create_directories(out / "skin.png");  // a folder where the picture goes
  const ProgramRun unwritten = run_program(tool + out.string());
  EXPECT_EQ(unwritten.status, 1);
  EXPECT_NE(unwritten.output.find("FAILED " + (out / "skin.png").string() + ": Is a directory\n"),
            std::string::npos)
      << unwritten.output;
  EXPECT_TRUE(fs::exists(out / "texture.png")) << "the other pictures are still written";
}

}  // namespace
}  // namespace volmira
