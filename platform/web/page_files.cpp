#include "platform/web/page_files.h"

#include <emscripten.h>

#include <algorithm>
#include <iterator>
#include <utility>

// Defined in web_library.js.
extern "C" {
void volmira_web_read_file(uint32_t request, const char* path, double count, bool whole);
void volmira_web_forget_files(const char* folder);
}

namespace volmira {
namespace {

PageFiles* page_files = nullptr;

constexpr char drops_folder[] = "/dropped/";

// The folder of the drop that holds `path`: /dropped/N/.
std::string drop_of(const std::string& path) {
  if (path.rfind(drops_folder, 0) != 0) return {};
  const size_t end = path.find('/', sizeof drops_folder - 1);
  return end == std::string::npos ? std::string() : path.substr(0, end + 1);
}

}  // namespace

PageFiles::PageFiles() {
  page_files = this;
}

void PageFiles::add(const std::vector<std::string>& files) {
  files_.insert(files.begin(), files.end());
}

bool PageFiles::is_folder(const std::string& path) {
  return files_.count(path) == 0;
}

std::vector<std::string> PageFiles::files_in(const std::string& folder) {
  const std::string prefix = folder + "/";
  std::vector<std::string> found;
  for (auto it = files_.lower_bound(prefix); it != files_.end() && it->rfind(prefix, 0) == 0;
       ++it) {
    found.push_back(*it);
  }
  return found;
}

FileRead PageFiles::read_start(const std::string& path, size_t count, std::vector<uint8_t>& start,
                               uintmax_t& size) {
  return taken(path, count, false, start, size);
}

FileRead PageFiles::read_whole(const std::string& path, uintmax_t limit,
                               std::vector<uint8_t>& bytes, uintmax_t& size) {
  return taken(path, limit, true, bytes, size);
}

void PageFiles::expect_start(const std::string& path, size_t count) {
  asked(path, count, false);
}

void PageFiles::forget(const std::string& path) {
  const std::string drop = drop_of(path);
  if (drop.empty()) return;
  auto first = files_.lower_bound(drop);
  auto last = first;
  while (last != files_.end() && last->rfind(drop, 0) == 0) ++last;
  files_.erase(first, last);
  volmira_web_forget_files(drop.c_str());
}

std::deque<PageFiles::Read>::iterator PageFiles::asked(const std::string& path, uintmax_t count,
                                                       bool whole) {
  const auto read = std::find_if(reads_.begin(), reads_.end(), [&](const Read& one) {
    return one.path == path && one.count == count && one.whole == whole;
  });
  if (read != reads_.end()) return read;
  if (whole) let_go_of_old_whole_reads();
  reads_.push_back(Read{next_request_++, path, count, whole});
  volmira_web_read_file(reads_.back().request, path.c_str(), static_cast<double>(count), whole);
  return std::prev(reads_.end());
}

FileRead PageFiles::taken(const std::string& path, uintmax_t count, bool whole,
                          std::vector<uint8_t>& bytes, uintmax_t& size) {
  const auto read = asked(path, count, whole);
  if (!read->come) return FileRead::later;
  const FileRead result = read->failed ? FileRead::failed : FileRead::done;
  bytes = std::move(read->bytes);
  size = read->size;
  reads_.erase(read);
  return result;
}

void PageFiles::let_go_of_old_whole_reads() {
  size_t kept = 0;
  for (auto it = reads_.rbegin(); it != reads_.rend();) {
    if (it->whole && ++kept >= whole_reads_kept) {
      it = std::make_reverse_iterator(reads_.erase(std::next(it).base()));
    } else {
      ++it;
    }
  }
}

void PageFiles::read_done(uint32_t request, const uint8_t* bytes, size_t length, bool failed,
                          uintmax_t size) {
  const auto read = std::find_if(reads_.begin(), reads_.end(),
                                 [request](const Read& one) { return one.request == request; });
  if (read == reads_.end()) return;
  read->come = true;
  read->failed = failed;
  read->bytes.assign(bytes, bytes + length);
  read->size = size;
  if (told_) told_();
}

}  // namespace volmira

// The page's answers to the reads asked of it.
extern "C" {
EMSCRIPTEN_KEEPALIVE void volmira_web_file_read(uint32_t request, const uint8_t* bytes,
                                                uint32_t length, bool failed, double size) {
  if (volmira::page_files == nullptr) return;
  volmira::page_files->read_done(request, bytes, length, failed, static_cast<uintmax_t>(size));
}
}
