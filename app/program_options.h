#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace volmira {

// What every program of the disk does alike with its command line: --help prints
// its usage and --version its version line, both on standard output with status 0,
// wherever they stand among the arguments; an option it does not know is refused in
// one line on standard error with status 2. An argument that starts with '-' (other
// than "-" alone) is an option; the others are the program's own positional
// arguments.

constexpr int refused_status = 2;

// A program as its answers name it.
struct ProgramText {
  const char* name;   // "volmira-render"
  const char* usage;  // the --help text, each line ending in a newline
};

enum class CommonRequest : uint8_t { none, help, version };

// --help or --version, the first of them that the arguments hold.
CommonRequest common_request(const std::vector<std::string>& args);

bool is_option(std::string_view argument);

// "unknown option X (try --help)".
std::string unknown_option(std::string_view option);

// "NAME VERSION" and a newline.
std::string version_line(std::string_view program);

// For a tool's main: prints the usage or the version line when either is asked
// for and gives the exit status, 0; nothing when neither is.
std::optional<int> answer_common_request(const std::vector<std::string>& args,
                                         const ProgramText& program);

// For a tool that takes only positional arguments, from `fewest` to `most` of them:
// answers --help and --version, refuses any other option, and a wrong count with the
// usage on standard error. The exit status, or nothing when the tool is to run.
std::optional<int> answer_positional_only(const std::vector<std::string>& args,
                                          const ProgramText& program, size_t fewest, size_t most);

// Prints "NAME: problem" on standard error and gives refused_status.
int refuse(const ProgramText& program, const std::string& problem);

}  // namespace volmira
