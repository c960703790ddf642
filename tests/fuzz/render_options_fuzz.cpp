// The command line of volmira-render: any arguments are either options that
// name one source (a tune, a file or all tunes) and, but for all tunes, an output,
// or a message saying what is wrong.

#include <cstdlib>

#include "tests/fuzz/fuzz_arguments.h"
#include "tools/tunes/render_options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  const auto options = volmira::parse_render_options(volmira::fuzz_arguments(data, size), error);
  const bool well_formed =
      options &&
      options->tune_id.has_value() + !options->tune_file.empty() + !options->all_dir.empty() == 1 &&
      options->out.empty() == !options->all_dir.empty() &&
      (!options->mono || options->format == volmira::RenderFormat::wav);
  if (options ? !well_formed || !error.empty() : error.empty()) {
    std::abort();
  }
  return 0;
}
