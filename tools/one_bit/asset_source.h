#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/program_options.h"
#include "platform/program_arguments.h"
#include "tools/art/asset_output.h"

namespace volmira {

// The lines of the readable asset source `name` in `source_dir` (normally
// assets/src), or nothing when it cannot be read (the failure is printed).
std::optional<std::vector<std::string>> read_asset_source(const std::string& source_dir,
                                                          const std::string& name);
// The source directory a generator reads: its second argument if given, else the
// repository's assets/src.
std::string asset_source_dir(const std::vector<std::string>& args);

// The whole of a generator that turns the readable source `source_name` into asset
// `asset_id`, called as: generator OUTDIR [SOURCE_DIR]. `make` takes the source's
// lines and returns the asset (something with `bytes()`), or nothing when the source
// is at fault, which it prints. Returns the exit status: 0 when the asset was
// written or --help or --version answered, 1 when the source or the output failed,
// 2 on a wrong call.
template <typename Make>
int generate_asset_from_source(int argc, char** argv, const ProgramText& program,
                               const std::string& source_name, int asset_id, Make make) {
  const std::vector<std::string> args = volmira::program_arguments(argc, argv);
  if (const auto status = answer_positional_only(args, program, 1, 2)) return *status;
  const auto lines = read_asset_source(asset_source_dir(args), source_name);
  if (!lines) return 1;
  const auto asset = make(*lines);
  if (!asset) return 1;
  return write_asset(args[0], asset_id, asset->bytes()) ? 0 : 1;
}

}  // namespace volmira
