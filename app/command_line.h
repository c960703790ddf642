#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace volmira {

// What the music disk's command line asks for. With no option and no VOLMIRA_SCALE
// it is a plain run at scale 1.
struct CommandLine {
  enum class Action : uint8_t { run, help, version, refuse };

  Action action = Action::run;
  int32_t scale = 1;
  std::string problem;             // one line, when refused
  std::vector<std::string> files;  // tune files or folders, played instead of the disk's tunes
};

constexpr int32_t max_window_scale = 8;
constexpr int refused_status = 2;

// Reads the arguments after the program name; `scale_variable` is the value of
// VOLMIRA_SCALE or null. --scale wins over the variable.
CommandLine read_command_line(const std::vector<std::string>& args, const char* scale_variable);

// The --help text and the --version line.
std::string usage_text();
std::string version_line();

}  // namespace volmira
