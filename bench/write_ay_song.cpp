// Writes the benchmarks' AY song (bench/working_ay_song.h) to a file, for
// bench/desktop_bench.sh to play as a user's file.
//   write_ay_song FILE
#include <fstream>
#include <string>
#include <vector>

#include "app/program_options.h"
#include "bench/working_ay_song.h"

namespace volmira {
namespace {

constexpr ProgramText program = {
    "write_ay_song",
    "usage: write_ay_song FILE\n"
    "Writes an AY file of one song whose player routine takes about 10000 T-states\n"
    "a frame and writes all 14 registers, as the benchmarks play it, to FILE.\n"
    "\n"
    "  --help     show this text\n"
    "  --version  show the version\n"};

}  // namespace
}  // namespace volmira

int main(int argc, char** argv) {
  using namespace volmira;
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (const auto status = answer_positional_only(args, program, 1, 1)) return *status;
  const std::vector<uint8_t> bytes = working_ay_song();
  std::ofstream out(args[0], std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return out.good() ? 0 : 1;
}
