// The command line of volmira-headless: any arguments are either options whose
// frames, clicks and snapshots fit together, or a message saying what is wrong.

#include <cstdlib>

#include "app/headless_options.h"
#include "tests/fuzz/fuzz_arguments.h"

namespace {

bool consistent(const volmira::HeadlessOptions& options) {
  if (options.frames < 1 || options.tick_ms < 1 || options.out_dir.empty()) return false;
  for (uint32_t frame : options.snapshots) {
    if (frame < 1 || frame > options.frames) return false;
  }
  for (const volmira::ScriptedClick& click : options.clicks) {
    if (click.frame < 1 || click.frame > options.frames) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  const auto options = volmira::parse_headless_options(volmira::fuzz_arguments(data, size), error);
  if (options ? !consistent(*options) : error.empty()) std::abort();
  return 0;
}
