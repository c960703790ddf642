#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace volmira {

// How a read from a file source came out: the bytes are there, the file cannot be
// read, or the source reads in its own time and has not yet.
enum class FileRead { done, failed, later };

// Where the user's files are read from: the file system, which answers there and
// then, or a page's dropped files, which the browser reads in its own time. A read
// answered `later` is asked for again once the source has told its owner that more
// has come; each read is answered `done` or `failed` once, to the first ask after.
class FileSource {
 public:
  virtual ~FileSource() = default;
  virtual bool is_folder(const std::string& path) = 0;
  // The regular files in a folder and in the folders below it, in no order.
  virtual std::vector<std::string> files_in(const std::string& folder) = 0;
  // Up to `count` bytes from the start of a file, and the whole file's size.
  virtual FileRead read_start(const std::string& path, size_t count, std::vector<uint8_t>& start,
                              uintmax_t& size) = 0;
  // The whole file, or no bytes when its size is over `limit`, and its size.
  virtual FileRead read_whole(const std::string& path, uintmax_t limit, std::vector<uint8_t>& bytes,
                              uintmax_t& size) = 0;
  // The start that read_start will be asked for soon: a source that reads in its
  // own time begins on it now, so that many come at once.
  virtual void expect_start(const std::string& path, size_t count) {
    (void)path;
    (void)count;
  }
  // The files given with `path` are no longer wanted: none of them is asked for again.
  virtual void forget(const std::string& path) { (void)path; }
};

}  // namespace volmira
