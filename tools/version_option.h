#pragma once

#include <cstdio>
#include <string_view>

#include "volmira_version.h"

namespace volmira {

// True, after printing "PROGRAM VERSION", when the one argument is --version.
inline bool print_version_if_asked(int argc, char** argv, const char* program) {
  if (argc != 2 || std::string_view(argv[1]) != "--version") return false;
  std::printf("%s %s\n", program, version);
  return true;
}

}  // namespace volmira
