// volmira_bench [--benchmark_...]: the measurements of the disk's own work, with
// Google Benchmark's options; --help, --version and any other option are answered
// as every program of the disk answers them.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/program_options.h"

namespace {

constexpr volmira::ProgramText program = {
    "volmira_bench",
    "usage: volmira_bench [--benchmark_OPTION=VALUE...]\n"
    "Measures the sound chip, the effects, the rendering and the scaled presentation\n"
    "with Google Benchmark, whose options it takes, such as\n"
    "--benchmark_filter=REGEX, --benchmark_repetitions=N, --benchmark_format=json.\n"
    "\n"
    "  --help     show this text\n"
    "  --version  show the version\n"};

}  // namespace

int main(int argc, char** argv) {
  if (const auto status = volmira::answer_common_request(
          std::vector<std::string>(argv + 1, argv + argc), program)) {
    return *status;
  }
  benchmark::Initialize(&argc, argv);  // takes out the options it knows
  if (const auto status = volmira::answer_positional_only(
          std::vector<std::string>(argv + 1, argv + argc), program, 0, 0)) {
    return *status;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
