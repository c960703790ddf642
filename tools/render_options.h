#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace volmira {

// The command line of volmira-render:
//   --tune ID | --file TUNE, --out FILE.wav [--mono] [--frames N]
struct RenderOptions {
  std::optional<uint32_t> tune_id;
  std::string tune_file;
  std::string out;
  bool mono = false;
  std::optional<uint64_t> frames;  // at most this many buffers
};

// The options, or nothing with `error` saying what is wrong.
std::optional<RenderOptions> parse_render_options(const std::vector<std::string>& args,
                                                  std::string& error);

}  // namespace volmira
