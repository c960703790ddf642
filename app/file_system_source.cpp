#include "app/file_system_source.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/utf8_path.h"

namespace volmira {
namespace {

namespace fs = std::filesystem;

// Reads up to `count` bytes from the file's start into `bytes`; false when it cannot.
bool read_bytes(const fs::path& path, uintmax_t count, std::vector<uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  bytes.clear();
  if (!in) return false;
  bytes.resize(static_cast<size_t>(count));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(count));
  if (in.bad()) return false;
  bytes.resize(static_cast<size_t>(in.gcount()));
  return true;
}

class FileSystemSource : public FileSource {
 public:
  bool is_folder(const std::string& path) override {
    std::error_code error;
    return fs::is_directory(path_of_utf8(path), error);
  }

  std::vector<std::string> files_in(const std::string& folder) override {
    std::vector<std::string> files;
    std::error_code error;
    for (fs::recursive_directory_iterator
             it(path_of_utf8(folder), fs::directory_options::skip_permission_denied, error),
         end;
         !error && it != end; it.increment(error)) {
      if (it->is_regular_file(error)) files.push_back(utf8_of_path(it->path()));
    }
    return files;
  }

  FileRead read_start(const std::string& path, size_t count, std::vector<uint8_t>& start,
                      uintmax_t& size) override {
    const fs::path file = path_of_utf8(path);
    std::error_code error;
    size = fs::file_size(file, error);
    return !error && read_bytes(file, count, start) ? FileRead::done : FileRead::failed;
  }

  FileRead read_whole(const std::string& path, uintmax_t limit, std::vector<uint8_t>& bytes,
                      uintmax_t& size) override {
    const fs::path file = path_of_utf8(path);
    std::error_code error;
    size = fs::file_size(file, error);
    bytes.clear();
    if (error) return FileRead::failed;
    if (size > limit) return FileRead::done;
    return read_bytes(file, size, bytes) && bytes.size() == size ? FileRead::done
                                                                 : FileRead::failed;
  }
};

}  // namespace

FileSource& file_system() {
  static FileSystemSource source;
  return source;
}

}  // namespace volmira
