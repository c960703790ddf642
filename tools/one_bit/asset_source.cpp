#include "tools/one_bit/asset_source.h"

#include <cstdio>
#include <fstream>

#include "platform/utf8_path.h"

namespace volmira {

std::optional<std::vector<std::string>> read_asset_source(const std::string& source_dir,
                                                          const std::string& name) {
  const std::string path = source_dir + "/" + name;
  std::ifstream in(path_of_utf8(path));
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", path.c_str());
    return std::nullopt;
  }
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string asset_source_dir(const std::vector<std::string>& args) {
  return args.size() > 1 ? args[1] : VOLMIRA_ASSET_SOURCE_DIR;
}

}  // namespace volmira
