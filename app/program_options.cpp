/*
 * Holds the command-line answers that the programs share. common_request only classifies;
 * answer_common_request prints what it found, and answer_positional_only builds on both and adds
 * the checks on options and count. An empty optional tells the caller to go on, while a value is
 * the exit status to return.
 */
#include "app/program_options.h"

#include <cstdio>

#include "volmira_version.h"

namespace volmira {

CommonRequest common_request(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    // The first match wins, so "--version --help" prints the version.
    if (arg == "--help") return CommonRequest::help;
    if (arg == "--version") return CommonRequest::version;
  }
  return CommonRequest::none;
}

bool is_option(std::string_view argument) {
  // The size test comes first because an empty argument has no first character to look at. A
  // negative number such as "-5" counts as an option.
  return argument.size() > 1 && argument[0] == '-';
}

std::string unknown_option(std::string_view option) {
  return "unknown option " + std::string(option) + " (try --help)";
}

std::string version_line(std::string_view program) {
  return std::string(program) + " " + version + "\n";
}

std::optional<int> answer_common_request(const std::vector<std::string>& args,
                                         const ProgramText& program) {
  switch (common_request(args)) {
    case CommonRequest::help:
      std::fputs(program.usage, stdout);
      return 0;
    case CommonRequest::version:
      std::fputs(version_line(program.name).c_str(), stdout);
      return 0;
    case CommonRequest::none:
      break;
  }
  return {};
}

std::optional<int> answer_positional_only(const std::vector<std::string>& args,
                                          const ProgramText& program, size_t fewest, size_t most) {
  if (const auto status = answer_common_request(args, program)) return status;
  for (const std::string& arg : args) {
    if (is_option(arg)) return refuse(program, unknown_option(arg));
  }
  // Both bounds are inclusive: with 1 and 2, one or two arguments pass, and none or three get the
  // usage.
  if (args.size() >= fewest && args.size() <= most) return {};
  std::fputs(program.usage, stderr);
  return refused_status;
}

int refuse(const ProgramText& program, const std::string& problem) {
  std::fprintf(stderr, "%s: %s\n", program.name, problem.c_str());
  return refused_status;
}

}  // namespace volmira
