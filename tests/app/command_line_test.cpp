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
      {{"--scale", "2", "--help"}, nullptr, Action::help, 1, ""},
      {{"--fullscreen", "--version"}, "big", Action::version, 1, ""},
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

// The scale the screen asks for (on Windows) holds only where neither the variable
// nor the option names one.
TEST(CommandLine, TheDefaultScaleGivesWayToTheVariableAndTheOption) {
  EXPECT_EQ(read_command_line({}, nullptr, 2).scale, 2);
  EXPECT_EQ(read_command_line({}, "", 3).scale, 3);
  EXPECT_EQ(read_command_line({}, "1", 2).scale, 1);
  EXPECT_EQ(read_command_line({"--scale", "1"}, nullptr, 2).scale, 1);
  EXPECT_EQ(read_command_line({"--scale", "4"}, "3", 2).scale, 4);
  EXPECT_FALSE(read_command_line({}, nullptr, 2).scale_named);
  EXPECT_FALSE(read_command_line({}, "", 2).scale_named);
  EXPECT_TRUE(read_command_line({}, "2", 2).scale_named);
  EXPECT_TRUE(read_command_line({"--scale", "2"}, nullptr, 2).scale_named);
}

const char* const every_program[] = {
    "volmira",          "volmira-render",   "volmira-headless", "volmira-compose",
    "volmira-loudness", "volmira-previews", "make_skin",        "make_buttons",
    "make_texture",     "make_icons",       "make_small_font",  "make_big_font",
    "make_ball",        "volmira_bench",    "platform_floor",   "write_ay_song"};

// Only these may be missing: the disk and the platform's floor need the desktop
// backend, the bench Google Benchmark, which builds without it leave out, and the
// bench's song writer is built with the bench.
bool built(const std::string& program) {
  const bool optional = program == "volmira" || program == "platform_floor" ||
                        program == "volmira_bench" || program == "write_ay_song";
  return !optional || std::filesystem::exists(std::string(VOLMIRA_BINARY_DIR) + "/" + program);
}

std::string first_line(const std::string& text) {
  return text.substr(0, text.find('\n') + 1);
}

TEST(ProgramVersions, EveryProgramShowsTheProjectVersion) {
  for (const char* program : every_program) {
    const std::string path = std::string(VOLMIRA_BINARY_DIR) + "/" + program;
    if (!built(program)) continue;
    const ProgramRun outcome = run_program(path + " --version");
    EXPECT_EQ(outcome.status, 0) << program;
    EXPECT_EQ(outcome.output, std::string(program) + " " + VOLMIRA_VERSION + "\n");
  }
}

// Every program answers --help with its usage and status 0, wherever it stands and
// whatever else is given, and doing nothing else; an option it does not know, first
// or after arguments it takes, is refused as unknown with status 2.
TEST(ProgramOptions, EveryProgramAnswersHelpAndRefusesAnUnknownOption) {
  const std::filesystem::path untouched =
      std::filesystem::path(VOLMIRA_BINARY_DIR) / "program_options_test" / "untouched";
  std::filesystem::remove_all(untouched);
  struct Case {
    const char* program;
    std::string arguments;  // a run the program would start
  };
  const Case cases[] = {
      {"volmira", "--scale 2"},
      {"volmira-render", "--tune 114 --out " + (untouched / "t.wav").string()},
      {"volmira-headless", "--frames 3 --out-dir " + untouched.string()},
      {"volmira-compose", untouched.string()},
      {"volmira-loudness", "--tune 114 --histories 0"},
      {"volmira-previews", untouched.string()},
      {"make_skin", untouched.string()},
      {"make_buttons", untouched.string()},
      {"make_texture", untouched.string()},
      {"make_icons", untouched.string()},
      {"make_small_font", untouched.string()},
      {"make_big_font", untouched.string() + " " + VOLMIRA_SOURCE_DIR + "/assets/src"},
      {"make_ball", untouched.string()},
      {"volmira_bench", "--benchmark_filter=none"},
      {"platform_floor", ""},
      {"write_ay_song", (untouched / "song.ay").string()},
  };
  for (const Case& c : cases) {
    if (!built(c.program)) continue;
    SCOPED_TRACE(c.program);
    const std::string path = std::string(VOLMIRA_BINARY_DIR) + "/" + c.program;
    const std::string usage_line = std::string("usage: ") + c.program + " ";
    for (const std::string& arguments : {"--help " + c.arguments, c.arguments + " --help"}) {
      const ProgramRun help = run_program(path + " " + arguments);
      EXPECT_EQ(help.status, 0) << arguments;
      EXPECT_EQ(help.output.rfind(usage_line, 0), 0u) << help.output;
      EXPECT_EQ(help.output.find("unknown"), std::string::npos) << help.output;
    }
    const std::string refusal = std::string(c.program) + ": unknown option --loud (try --help)\n";
    for (const std::string& arguments : {"--loud " + c.arguments, c.arguments + " --loud"}) {
      const ProgramRun refused = run_program(path + " " + arguments);
      EXPECT_EQ(refused.status, 2) << arguments;
      EXPECT_EQ(first_line(refused.output), refusal) << arguments;
    }
  }
  EXPECT_FALSE(std::filesystem::exists(untouched)) << "a program ran on despite --help";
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
