#include "app/command_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "tests/support/program_run.h"

namespace volmira {
namespace {

using Action = CommandLine::Action;

struct CommandCase {
  std::vector<std::string> args;
  const char* scale_variable;
  Action action;
  int32_t scale;
  const char* problem;
  std::vector<std::string> files = {};
};

TEST(CommandLine, OptionsAndTheScaleVariable) {
  const CommandCase cases[] = {
      {{}, nullptr, Action::run, 1, ""},
      {{}, "", Action::run, 1, ""},
      {{"--help"}, nullptr, Action::help, 1, ""},
      {{"--version"}, nullptr, Action::version, 1, ""},
      {{"--scale", "3"}, nullptr, Action::run, 3, ""},
      {{"--scale", "8"}, nullptr, Action::run, 8, ""},
      {{}, "2", Action::run, 2, ""},
      {{"--scale", "1"}, "4", Action::run, 1, ""},
      {{"--scale", "0"},
       nullptr,
       Action::refuse,
       1,
       "--scale must be a whole number from 1 to 8, not \"0\""},
      {{"--scale", "9"},
       nullptr,
       Action::refuse,
       1,
       "--scale must be a whole number from 1 to 8, not \"9\""},
      {{"--scale", "2x"},
       nullptr,
       Action::refuse,
       1,
       "--scale must be a whole number from 1 to 8, not \"2x\""},
      {{"--scale"}, nullptr, Action::refuse, 1, "--scale needs a value from 1 to 8"},
      {{}, "-1", Action::refuse, 1, "VOLMIRA_SCALE must be a whole number from 1 to 8, not \"-1\""},
      {{"--scale", "2"},
       "big",
       Action::refuse,
       1,
       "VOLMIRA_SCALE must be a whole number from 1 to 8, not \"big\""},
      {{"--fullscreen"}, nullptr, Action::refuse, 1, "unknown option --fullscreen (try --help)"},
      {{"-v"}, nullptr, Action::refuse, 1, "unknown option -v (try --help)"},
      // Every other argument names a tune file or folder, in the order given.
      {{"3"}, nullptr, Action::run, 1, "", {"3"}},
      {{"b.ym", "--scale", "2", "a dir/x.psg"},
       nullptr,
       Action::run,
       2,
       "",
       {"b.ym", "a dir/x.psg"}},
  };
  for (const CommandCase& c : cases) {
    std::string shown;
    for (const std::string& arg : c.args) shown += arg + " ";
    SCOPED_TRACE(shown + "VOLMIRA_SCALE=" + (c.scale_variable ? c.scale_variable : "(unset)"));
    const CommandLine command = read_command_line(c.args, c.scale_variable);
    EXPECT_EQ(command.action, c.action);
    EXPECT_EQ(command.scale, c.scale);
    EXPECT_EQ(command.problem, c.problem);
    EXPECT_EQ(command.files, c.files);
  }
}

TEST(ProgramVersions, EveryProgramShowsTheProjectVersion) {
  for (const char* program :
       {"volmira", "volmira-render", "volmira-headless", "volmira-compose", "volmira-loudness"}) {
    const std::string path = std::string(VOLMIRA_BINARY_DIR) + "/" + program;
    // Only volmira may be missing: it needs the desktop backend.
    if (std::string_view(program) == "volmira" && !std::filesystem::exists(path)) continue;
    const ProgramRun outcome = run_program(path + " --version");
    EXPECT_EQ(outcome.status, 0) << program;
    EXPECT_EQ(outcome.output, std::string(program) + " " + VOLMIRA_VERSION + "\n");
  }
}

TEST(ProgramVersions, TheMusicDiskRefusesAnUnknownOptionInOneLineWithStatusTwo) {
  const std::string path = std::string(VOLMIRA_BINARY_DIR) + "/volmira";
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "built without the desktop backend";
  const ProgramRun refused = run_program(path + " --loud");
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.output, "volmira: unknown option --loud (try --help)\n");
  const ProgramRun help = run_program(path + " --help");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.output, usage_text());
}

}  // namespace
}  // namespace volmira
