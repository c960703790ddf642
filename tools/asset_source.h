#pragma once

#include <optional>
#include <string>
#include <vector>

namespace volmira {

// The lines of the readable asset source `name` in `source_dir` (normally
// assets/src), or nothing when it cannot be read (the failure is printed).
std::optional<std::vector<std::string>> read_asset_source(const std::string& source_dir,
                                                          const std::string& name);

// The source directory a generator reads: its second argument if given, else the
// repository's assets/src.
std::string asset_source_dir(int argc, char** argv);

}  // namespace volmira
