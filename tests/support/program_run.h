#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace volmira {

// What a program run through the shell gave: its exit status (-1 when it did not
// exit) and its output, stderr folded in.
struct ProgramRun {
  int status = -1;
  std::string output;
};

inline ProgramRun run_program(const std::string& command) {
  ProgramRun run;
  std::FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return run;
  std::array<char, 4096> chunk;
  for (size_t got; (got = std::fread(chunk.data(), 1, chunk.size(), pipe)) > 0;) {
    run.output.append(chunk.data(), got);
  }
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace volmira
