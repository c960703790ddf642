#include "tools/files/file_bytes.h"

#include <cstdio>

namespace volmira {

std::optional<std::string> read_file_bytes(const std::string& path, std::vector<uint8_t>& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return "cannot read " + path;
  bytes.clear();
  uint8_t chunk[65536];
  for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;) {
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  const bool failed = std::ferror(file);
  std::fclose(file);
  if (failed) return "cannot read " + path;
  return std::nullopt;
}

bool write_file_parts(const std::string& path,
                      std::initializer_list<std::span<const uint8_t>> parts) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  bool written = true;
  for (const std::span<const uint8_t> part : parts) {
    written =
        written && (part.empty() || std::fwrite(part.data(), 1, part.size(), file) == part.size());
  }
  written = std::fclose(file) == 0 && written;
  if (!written) std::remove(path.c_str());
  return written;
}

}  // namespace volmira
