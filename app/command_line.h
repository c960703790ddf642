#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/program_options.h"

namespace volmira {

// What the music disk's command line asks for. With no option and no VOLMIRA_SCALE
// it is a plain run at the default scale.
struct CommandLine {
  enum class Action : uint8_t { run, help, version, refuse };

  Action action = Action::run;
  int32_t scale = 1;
  std::string problem;             // one line, when refused
  std::vector<std::string> files;  // tune files or folders, played instead of the disk's tunes
  bool scale_named = false;        // by --scale or VOLMIRA_SCALE, not the default
};

constexpr int32_t max_window_scale = 8;

// Reads the arguments after the program name; `scale_variable` is the value of
// VOLMIRA_SCALE or null. --scale wins over the variable, and both over
// `default_scale` (1, or on Windows what the screen's pixel density asks for).
// --help and --version win over everything.
CommandLine read_command_line(const std::vector<std::string>& args, const char* scale_variable,
                              int32_t default_scale = 1);

// The --help text.
std::string usage_text();

// Writes a program's answer: on standard error when `to_error`, else on standard
// output.
using AnswerWriter = void (*)(const std::string& text, bool to_error);

// The help, the version or the refusal the command line asks for, written through
// `write`, and the exit status; nothing when the disk is to run.
std::optional<int> answer_command_line(const CommandLine& command, AnswerWriter write);

}  // namespace volmira
