#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/art/asset_output.h"

namespace volmira {

// The lines of the readable asset source `name` in `source_dir` (normally
// assets/src), or nothing when it cannot be read (the failure is printed).
std::optional<std::vector<std::string>> read_asset_source(const std::string& source_dir,
                                                          const std::string& name);
// The source directory a generator reads: its second argument if given, else the
// repository's assets/src.
std::string asset_source_dir(int argc, char** argv);
// Prints how a generator of one asset from one source is called; returns its status.
int generator_usage(const char* program);

// The whole of a generator that turns the readable source `source_name` into asset
// `asset_id`, called as: generator OUTDIR [SOURCE_DIR]. `make` takes the source's
// lines and returns the asset (something with `bytes()`), or nothing when the source
// is at fault, which it prints. Returns the exit status: 0 when the asset was
// written, 1 when the source or the output failed, 2 on a wrong call.
template <typename Make>
int generate_asset_from_source(int argc, char** argv, const std::string& source_name, int asset_id,
                               Make make) {
  if (argc < 2) return generator_usage(argv[0]);
  const auto lines = read_asset_source(asset_source_dir(argc, argv), source_name);
  if (!lines) return 1;
  const auto asset = make(*lines);
  if (!asset) return 1;
  return write_asset(argv[1], asset_id, asset->bytes()) ? 0 : 1;
}

}  // namespace volmira
