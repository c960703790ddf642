#include "app/file_playlist.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <utility>

#include "app/file_system_source.h"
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
// Starts asked for ahead of the one the listing waits for, from a source that
// reads in its own time: enough to keep a browser's file reads busy, few enough
// that their answers never crowd out its display frames (64 at once do).
constexpr size_t starts_ahead = 16;

// Why a file of this size is not read, or null.
const char* size_problem(uintmax_t size) {
  return size > largest_file_bytes ? "larger than 20 MiB, not a tune file" : nullptr;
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

}  // namespace

std::string info_line_text(const std::string& text) {
  std::string line = trimmed(text).substr(0, line_chars - 1);
  for (char& c : line) {
    if (static_cast<unsigned char>(c) < ' ') c = ' ';
  }
  line.resize(line_chars, ' ');
  return line;
}

TuneListing::TuneListing(const std::vector<std::string>& paths, FileSource& files) : files_(files) {
  for (const std::string& path : paths) add_given(path);
}

// A folder's files are listed in name order, between its start and its end.
void TuneListing::add_given(const std::string& path) {
  if (!files_.is_folder(path)) return items_.push_back({Kind::given, path});
  std::vector<fs::path> files;
  for (const std::string& file : files_.files_in(path)) files.push_back(path_of_utf8(file));
  std::sort(files.begin(), files.end());
  items_.push_back({Kind::folder_start, path});
  for (const fs::path& file : files) items_.push_back({Kind::in_folder, utf8_of_path(file)});
  items_.push_back({Kind::folder_end, path});
}

bool TuneListing::list_on() {
  for (; next_ < items_.size(); ++next_) {
    expect_ahead();
    if (!list(items_[next_])) return false;
    read_more_ = false;
  }
  return true;
}

void TuneListing::expect_ahead() {
  expected_ = std::max(expected_, next_ + 1);
  for (; expected_ < items_.size() && expected_ <= next_ + starts_ahead; ++expected_) {
    const Item& item = items_[expected_];
    if (item.kind == Kind::given || item.kind == Kind::in_folder) {
      files_.expect_start(item.path, first_sniffed_bytes);
    }
  }
}

bool TuneListing::list(const Item& item) {
  switch (item.kind) {
    case Kind::given:
      return list_given(item.path);
    case Kind::folder_start:
      folder_listed_ = list_->files.size();
      folder_others_ = 0;
      return true;
    case Kind::in_folder:
      return list_in_folder(item.path);
    case Kind::folder_end:
      end_folder(item.path);
      return true;
  }
  return true;
}

bool TuneListing::list_given(const std::string& path) {
  const FileRead read = read_sniffed(path);
  if (read == FileRead::later) return false;
  if (read == FileRead::failed) {
    report(path, "cannot read the file");
  } else if (const char* problem = size_problem(size_)) {
    report(path, problem);
  } else if (start_.empty()) {
    report(path, "empty file");
  } else if (!starts_like_tune()) {
    // What the reading of the file would say of its start.
    TuneFile ignored;
    messages_.push_back(path + ": " + read_tune_file(start_, ignored));
    ++not_tunes_;
  } else {
    list_->files.push_back(path);
  }
  return true;
}

bool TuneListing::list_in_folder(const std::string& path) {
  const FileRead read = read_sniffed(path);
  if (read == FileRead::later) return false;
  if (read == FileRead::done && starts_like_tune()) {
    list_->files.push_back(path);
  } else {
    ++folder_others_;
  }
  return true;
}

void TuneListing::end_folder(const std::string& folder) {
  if (list_->files.size() == folder_listed_) return report(folder, "no tune files in this folder");
  not_tunes_ += folder_others_;
}

FileRead TuneListing::read_sniffed(const std::string& path) {
  if (!read_more_) {
    const FileRead read = files_.read_start(path, first_sniffed_bytes, start_, size_);
    if (read != FileRead::done || start_.size() < first_sniffed_bytes || starts_like_tune()) {
      return read;
    }
    read_more_ = true;
  }
  return files_.read_start(path, sniffed_bytes, start_, size_);
}

bool TuneListing::starts_like_tune() const {
  return looks_like_tune_file(start_.data(), start_.size());
}

void TuneListing::report(const std::string& path, const std::string& problem) {
  volmira::report(path_of_utf8(path), problem, messages_, list_->notices);
}

std::unique_ptr<TuneList> TuneListing::take(std::vector<std::string>& messages) {
  if (not_tunes_ > 0) {
    add_notices(not_tunes_ == 1 ? "1 file skipped: not a tune"
                                : std::to_string(not_tunes_) + " files skipped: not tunes",
                list_->notices);
  }
  list_->unplayable.assign(list_->files.size(), 0);
  messages.insert(messages.end(), messages_.begin(), messages_.end());
  return std::move(list_);
}

std::unique_ptr<TuneList> file_playlist(const std::vector<std::string>& paths,
                                        std::vector<std::string>& messages) {
  if (paths.empty()) return nullptr;
  TuneListing listing(paths, file_system());
  // The file system answers there and then: all is listed at once.
  listing.list_on();
  return listing.take(messages);
}

ReadTune read_file_tune(const std::string& file, std::vector<std::string>& messages) {
  // The file system answers there and then.
  return *read_file_tune(file, file_system(), messages);
}

std::optional<ReadTune> read_file_tune(const std::string& file, FileSource& files,
                                       std::vector<std::string>& messages) {
  std::vector<uint8_t> bytes;
  uintmax_t size = 0;
  const FileRead got = files.read_whole(file, largest_file_bytes, bytes, size);
  if (got == FileRead::later) return std::nullopt;
  const fs::path path = path_of_utf8(file);
  ReadTune read;
  const auto fail = [&](const std::string& problem) {
    report(path, problem, messages, read.notices);
    return std::move(read);
  };
  if (got == FileRead::failed) return fail("cannot read the file");
  if (const char* problem = size_problem(size)) return fail(problem);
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
