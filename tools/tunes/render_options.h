#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace volmira {

enum class RenderFormat { wav, ym, psg };

// The command line of volmira-render:
//   --tune ID | --file TUNE, --out FILE | --all DIR, [--format wav|ym|psg] [--mono] [--frames N]
// Exactly one of tune_id, tune_file and all_dir is given, `out` exactly when
// all_dir is not, and `mono` only with the wav format.
struct RenderOptions {
  std::optional<uint32_t> tune_id;
  std::string tune_file;
  std::string all_dir;
  std::string out;
  RenderFormat format = RenderFormat::wav;
  bool mono = false;
  std::optional<uint64_t> frames;  // at most this many tune frames
};

// The options, or nothing with `error` saying what is wrong.
std::optional<RenderOptions> parse_render_options(const std::vector<std::string>& args,
                                                  std::string& error);

}  // namespace volmira
