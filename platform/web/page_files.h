#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/file_source.h"

namespace volmira {

// The files dropped on the page or picked, as the browser holds them: the page
// names them at once, under /dropped/N/ for its Nth drop, and reads their bytes
// when asked, in its own time, many at once; each read that comes is told to the
// owner, which then asks again. Nothing of a file is held here but its name and
// the reads asked for and not yet taken.
class PageFiles : public FileSource {
 public:
  // The one the page's answers go to: the last made.
  PageFiles();
  PageFiles(const PageFiles&) = delete;
  PageFiles& operator=(const PageFiles&) = delete;

  // The files of a drop, every one of them, those in its folders too.
  void add(const std::vector<std::string>& files);
  // Called whenever a read has come.
  void on_read(std::function<void()> told) { told_ = std::move(told); }
  // A read the page has made: the bytes, or none and `failed`, and the file's size.
  void read_done(uint32_t request, const uint8_t* bytes, size_t length, bool failed,
                 uintmax_t size);

  // --- FileSource
  bool is_folder(const std::string& path) override;
  std::vector<std::string> files_in(const std::string& folder) override;
  FileRead read_start(const std::string& path, size_t count, std::vector<uint8_t>& start,
                      uintmax_t& size) override;
  FileRead read_whole(const std::string& path, uintmax_t limit, std::vector<uint8_t>& bytes,
                      uintmax_t& size) override;
  void expect_start(const std::string& path, size_t count) override;
  // Lets go of the drop that holds `path`, here and in the page.
  void forget(const std::string& path) override;

 private:
  // A whole read not taken is let go of once this many later ones are asked for:
  // the collection reads the tune wanted and the next.
  static constexpr size_t whole_reads_kept = 2;

  struct Read {
    uint32_t request;
    std::string path;
    uintmax_t count;
    bool whole;
    bool come = false;
    bool failed = false;
    std::vector<uint8_t> bytes = {};
    uintmax_t size = 0;
  };

  // The read asked for, asked of the page when new.
  std::deque<Read>::iterator asked(const std::string& path, uintmax_t count, bool whole);
  // Takes the read when it has come.
  FileRead taken(const std::string& path, uintmax_t count, bool whole, std::vector<uint8_t>& bytes,
                 uintmax_t& size);
  void let_go_of_old_whole_reads();

  std::set<std::string> files_;
  std::deque<Read> reads_;
  uint32_t next_request_ = 1;
  std::function<void()> told_;
};

}  // namespace volmira
