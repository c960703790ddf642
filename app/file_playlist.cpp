#include "app/file_playlist.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <system_error>

#include "platform/utf8_path.h"
#include "player/import/tune_file.h"
#include "player/recorded_tune.h"

namespace volmira {
namespace {

namespace fs = std::filesystem;

constexpr size_t line_chars = 32;
// The largest file read: the largest YM file taken in (ym_largest_file_bytes) and
// room for an archive's headers. With what reading it allocates besides, no file
// makes the disk hold more than 64 MiB.
constexpr uintmax_t largest_file_bytes = uintmax_t{20} << 20;
// Enough bytes to tell a tune file by its start: an STC module, which has no magic,
// is told by its layout, all within its first 64 KiB. Most formats tell themselves
// by their first few bytes, so those are read first, and the rest only when they
// do not tell.
constexpr size_t first_sniffed_bytes = 512;
constexpr size_t sniffed_bytes = 65536;

// Why a file of this size is not read, or null.
const char* size_problem(uintmax_t size) {
  return size > largest_file_bytes ? "larger than 20 MiB, not a tune file" : nullptr;
}

// Reads a whole file of at most largest_file_bytes; returns why it cannot, or null.
const char* read_whole_file(const fs::path& path, std::vector<uint8_t>& bytes) {
  std::error_code error;
  const uintmax_t size = fs::file_size(path, error);
  if (error) return "cannot read the file";
  if (const char* problem = size_problem(size)) return problem;
  std::ifstream in(path, std::ios::binary);
  if (!in) return "cannot read the file";
  bytes.resize(static_cast<size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
  if (in.gcount() != static_cast<std::streamsize>(size)) return "cannot read the file";
  return nullptr;
}

// Reads on up to `size` bytes of a file's start; false when it cannot be read.
bool read_on(std::ifstream& in, std::vector<uint8_t>& start, size_t size) {
  const size_t had = start.size();
  start.resize(size);
  in.read(reinterpret_cast<char*>(start.data() + had), static_cast<std::streamsize>(size - had));
  if (in.bad()) return false;
  start.resize(had + static_cast<size_t>(in.gcount()));
  return true;
}

// The first bytes of a file, as many as it has up to sniffed_bytes, or fewer when
// they tell a tune file already; false when it cannot be read.
bool read_start(const fs::path& path, std::vector<uint8_t>& start) {
  std::ifstream in(path, std::ios::binary);
  start.clear();
  if (!in || !read_on(in, start, first_sniffed_bytes)) return false;
  if (start.size() < first_sniffed_bytes || looks_like_tune_file(start.data(), start.size())) {
    return true;
  }
  return read_on(in, start, sniffed_bytes);
}

bool starts_like_tune_file(const fs::path& path, std::vector<uint8_t>& start) {
  return read_start(path, start) && looks_like_tune_file(start.data(), start.size());
}

std::string trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

const char* kind_name(TuneFileKind kind) {
  switch (kind) {
    case TuneFileKind::ym:
      return "YM file";
    case TuneFileKind::psg:
      return "PSG file";
    case TuneFileKind::pt3:
      return "PT3 module";
    case TuneFileKind::stc:
      return "STC module";
    case TuneFileKind::ay:
      return "AY file";
    case TuneFileKind::vtx:
      return "VTX file";
    case TuneFileKind::disk_tune:
      break;
  }
  return "tune file";
}

// The first of the texts that is not empty.
std::string first_given(std::initializer_list<std::string> texts) {
  for (const std::string& text : texts) {
    if (!trimmed(text).empty()) return text;
  }
  return {};
}

// Words of a message as lines of at most line_chars - 1 characters; a longer word
// is cut across lines.
std::vector<std::string> wrapped(const std::string& message) {
  constexpr size_t width = line_chars - 1;
  std::vector<std::string> lines(1);
  size_t at = 0;
  while (at < message.size()) {
    const size_t word_end = std::min(message.find(' ', at), message.size());
    std::string word = message.substr(at, std::min(word_end - at, width));
    at += word.size();
    if (at < message.size() && message[at] == ' ') ++at;
    const size_t needed =
        lines.back().empty() ? word.size() : lines.back().size() + 1 + word.size();
    if (needed > width) lines.emplace_back();
    if (!lines.back().empty()) lines.back() += ' ';
    lines.back() += word;
  }
  return lines;
}

// A message as notices, two lines each.
void add_notices(const std::string& message, std::vector<InfoLines>& notices) {
  const std::vector<std::string> lines = wrapped(message);
  for (size_t i = 0; i < lines.size(); i += 2) {
    notices.push_back(
        {info_line_text(lines[i]), i + 1 < lines.size() ? info_line_text(lines[i + 1]) : ""});
  }
}

// The message whole for stderr, and by the file's name alone as notices.
void report(const fs::path& path, const std::string& problem, std::vector<std::string>& messages,
            std::vector<InfoLines>& notices) {
  messages.push_back(utf8_of_path(path) + ": " + problem);
  add_notices(utf8_of_path(path.filename()) + ": " + problem, notices);
}

// A playlist under construction.
class PlaylistBuilder {
 public:
  explicit PlaylistBuilder(std::vector<std::string>& messages) : messages_(messages) {}

  void add_path(const std::string& given) {
    const fs::path path = path_of_utf8(given);
    std::error_code error;
    if (fs::is_directory(path, error)) return add_folder(path);
    if (const char* problem = start_problem(path)) return report(path, problem);
    if (!looks_like_tune_file(start_.data(), start_.size())) {
      // What the reading of the file would say of its start.
      TuneFile ignored;
      messages_.push_back(utf8_of_path(path) + ": " + read_tune_file(start_, ignored));
      ++not_tunes_;
      return;
    }
    add_file(utf8_of_path(path));
  }

  std::unique_ptr<TuneList> take() {
    if (not_tunes_ > 0) {
      add_notices(not_tunes_ == 1 ? "1 file skipped: not a tune"
                                  : std::to_string(not_tunes_) + " files skipped: not tunes",
                  list_->notices);
    }
    list_->unplayable.assign(list_->files.size(), 0);
    return std::move(list_);
  }

 private:
  // The tune files in a folder and the folders below it, in name order; the others
  // are counted.
  void add_folder(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code error;
    for (fs::recursive_directory_iterator
             it(folder, fs::directory_options::skip_permission_denied, error),
         end;
         !error && it != end; it.increment(error)) {
      if (it->is_regular_file(error)) files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    const size_t listed = list_->files.size();
    size_t others = 0;
    for (const fs::path& file : files) {
      if (starts_like_tune_file(file, start_)) {
        add_file(utf8_of_path(file));
      } else {
        ++others;
      }
    }
    if (list_->files.size() == listed) return report(folder, "no tune files in this folder");
    not_tunes_ += others;
  }

  void add_file(std::string file) { list_->files.push_back(std::move(file)); }

  // Why the start of a file given cannot be read, or null, the start read.
  const char* start_problem(const fs::path& path) {
    std::error_code error;
    const uintmax_t size = fs::file_size(path, error);
    if (error || !read_start(path, start_)) return "cannot read the file";
    if (const char* problem = size_problem(size)) return problem;
    if (start_.empty()) return "empty file";
    return nullptr;
  }

  void report(const fs::path& path, const std::string& problem) {
    volmira::report(path, problem, messages_, list_->notices);
  }

  std::vector<std::string>& messages_;
  std::unique_ptr<TuneList> list_ = std::make_unique<TuneList>();
  std::vector<uint8_t> start_;
  size_t not_tunes_ = 0;
};

}  // namespace

std::string info_line_text(const std::string& text) {
  std::string line = trimmed(text).substr(0, line_chars - 1);
  for (char& c : line) {
    if (static_cast<unsigned char>(c) < ' ') c = ' ';
  }
  line.resize(line_chars, ' ');
  return line;
}

std::unique_ptr<TuneList> file_playlist(const std::vector<std::string>& paths,
                                        std::vector<std::string>& messages) {
  if (paths.empty()) return nullptr;
  PlaylistBuilder builder(messages);
  for (const std::string& path : paths) builder.add_path(path);
  return builder.take();
}

ReadTune read_file_tune(const std::string& file, std::vector<std::string>& messages) {
  const fs::path path = path_of_utf8(file);
  ReadTune read;
  const auto fail = [&](const std::string& problem) {
    report(path, problem, messages, read.notices);
    return std::move(read);
  };
  std::vector<uint8_t> bytes;
  if (const char* problem = read_whole_file(path, bytes)) return fail(problem);
  if (bytes.empty()) return fail("empty file");
  TuneFile tune_file;
  const char* problem = read_tune_file(bytes, tune_file);
  for (const std::string& skipped : tune_file.skipped_songs)
    report(path, skipped, messages, read.notices);
  if (problem) return fail(problem);
  if (tune_file.kind == TuneFileKind::ay) {
    for (std::unique_ptr<ChipTune>& song : tune_file.songs) {
      song->title = info_line_text(first_given({song->title, utf8_of_path(path.filename())}));
      song->credit = info_line_text(first_given({song->credit, kind_name(TuneFileKind::ay)}));
      read.tunes.push_back(std::move(song));
    }
    return read;
  }
  TuneRecording& tune = tune_file.recording;
  // A tune without frames would end as it starts, again and again.
  if (tune.frame_count == 0) return fail("no frames to play");
  tune.title = info_line_text(first_given({tune.title, utf8_of_path(path.filename())}));
  tune.credit = info_line_text(first_given({tune.credit, tune.comment, kind_name(tune_file.kind)}));
  const std::string cut = cut_tune_note(tune);
  const std::string notice = tune.notice;
  read.tunes.push_back(std::make_unique<RecordedTune>(std::move(tune)));
  for (const std::string& note : {cut, notice}) {
    if (note.empty()) continue;
    report(path, note, messages, read.notices);
  }
  return read;
}

}  // namespace volmira
