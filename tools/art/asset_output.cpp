#include "tools/art/asset_output.h"

#include <cstdio>
#include <fstream>

#include "platform/utf8_path.h"

namespace volmira {

bool write_asset(const std::string& outdir, int id, const std::vector<uint8_t>& bytes) {
  const std::string path = outdir + "/" + std::to_string(id) + ".bin";
  std::ofstream out(path_of_utf8(path), std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (out) return true;
  std::fprintf(stderr, "cannot write %s\n", path.c_str());
  return false;
}

}  // namespace volmira
