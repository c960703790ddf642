// The command line of volmira-render: any arguments are either options that
// name a tune and an output, or a message saying what is wrong.

#include <cstdlib>

#include "tests/fuzz/fuzz_arguments.h"
#include "tools/render_options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  const auto options = volmira::parse_render_options(volmira::fuzz_arguments(data, size), error);
  const bool one_source = options && options->tune_id.has_value() == options->tune_file.empty();
  if (options ? !one_source || options->out.empty() || !error.empty() : error.empty()) {
    std::abort();
  }
  return 0;
}
