#include "tools/files/file_bytes.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/utf8_path.h"

namespace volmira {

std::optional<std::string> read_file_bytes(const std::string& path, std::vector<uint8_t>& bytes) {
  std::ifstream file(path_of_utf8(path), std::ios::binary);
  if (!file) return "cannot read " + path;
  bytes.clear();
  char chunk[65536];
  while (file.read(chunk, sizeof chunk) || file.gcount() > 0) {
    bytes.insert(bytes.end(), chunk, chunk + file.gcount());
  }
  if (file.bad()) return "cannot read " + path;
  return std::nullopt;
}

bool write_file_parts(const std::string& path,
                      std::initializer_list<std::span<const uint8_t>> parts) {
  const std::filesystem::path file_path = path_of_utf8(path);
  std::ofstream file(file_path, std::ios::binary);
  if (!file) return false;
  for (const std::span<const uint8_t> part : parts) {
    file.write(reinterpret_cast<const char*>(part.data()),
               static_cast<std::streamsize>(part.size()));
  }
  file.close();
  if (file) return true;
  std::error_code ignored;
  std::filesystem::remove(file_path, ignored);
  return false;
}

}  // namespace volmira
