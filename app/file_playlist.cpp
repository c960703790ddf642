#include "app/file_playlist.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <system_error>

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
// is told by its layout, all within its first 64 KiB.
constexpr size_t sniffed_bytes = 65536;

// Paths are UTF-8 text here, on Windows too, whose narrow paths are in another code.
fs::path path_of(const std::string& utf8) {
  return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string text_of(const fs::path& path) {
  const std::u8string text = path.u8string();
  return {text.begin(), text.end()};
}

// Reads a whole file of at most largest_file_bytes; returns why it cannot, or null.
const char* read_whole_file(const fs::path& path, std::vector<uint8_t>& bytes) {
  std::error_code error;
  const uintmax_t size = fs::file_size(path, error);
  if (error) return "cannot read the file";
  if (size > largest_file_bytes) return "larger than 20 MiB, not a tune file";
  std::ifstream in(path, std::ios::binary);
  if (!in) return "cannot read the file";
  bytes.resize(static_cast<size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
  if (in.gcount() != static_cast<std::streamsize>(size)) return "cannot read the file";
  return nullptr;
}

bool starts_like_tune_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> start(sniffed_bytes);
  in.read(reinterpret_cast<char*>(start.data()), sniffed_bytes);
  return looks_like_tune_file(start.data(), static_cast<size_t>(in.gcount()));
}

// The tune files in a folder and the folders below it, in name order.
std::vector<fs::path> tune_files_in(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code error;
  for (fs::recursive_directory_iterator
           it(folder, fs::directory_options::skip_permission_denied, error),
       end;
       !error && it != end; it.increment(error)) {
    if (it->is_regular_file(error) && starts_like_tune_file(it->path())) files.push_back(*it);
  }
  std::sort(files.begin(), files.end());
  return files;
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

// A playlist under construction.
class PlaylistBuilder {
 public:
  explicit PlaylistBuilder(std::vector<std::string>& messages) : messages_(messages) {}

  void add_path(const std::string& given) {
    const fs::path path = path_of(given);
    std::error_code error;
    if (!fs::is_directory(path, error)) {
      add_file(path);
      return;
    }
    const std::vector<fs::path> files = tune_files_in(path);
    if (files.empty()) report(path, "no tune files in this folder");
    for (const fs::path& file : files) add_file(file);
  }

  std::unique_ptr<TuneList> take() { return std::move(list_); }

 private:
  void add_file(const fs::path& path) {
    std::vector<uint8_t> bytes;
    if (const char* problem = read_whole_file(path, bytes)) return report(path, problem);
    if (bytes.empty()) return report(path, "empty file");
    TuneFile file;
    const char* problem = read_tune_file(bytes, file);
    for (const std::string& skipped : file.skipped_songs) report(path, skipped);
    if (problem) return report(path, problem);
    if (file.kind == TuneFileKind::ay) {
      for (std::unique_ptr<ChipTune>& song : file.songs) add_song(path, std::move(song));
      return;
    }
    add_recording(path, file.kind, file.recording);
  }

  void add_recording(const fs::path& path, TuneFileKind kind, TuneRecording& tune) {
    // A tune without frames would end as it starts, again and again.
    if (tune.frame_count == 0) return report(path, "no frames to play");
    tune.title = info_line_text(first_given({tune.title, text_of(path.filename())}));
    tune.credit = info_line_text(first_given({tune.credit, tune.comment, kind_name(kind)}));
    const std::string cut = cut_tune_note(tune);
    const std::string notice = tune.notice;
    list_->tunes.push_back(std::make_unique<RecordedTune>(std::move(tune)));
    if (!cut.empty()) report(path, cut);
    if (!notice.empty()) report(path, notice);
  }

  // One song of a file of several (an AY file's), as the file's tune entry.
  void add_song(const fs::path& path, std::unique_ptr<ChipTune> song) {
    song->title = info_line_text(first_given({song->title, text_of(path.filename())}));
    song->credit = info_line_text(first_given({song->credit, kind_name(TuneFileKind::ay)}));
    list_->tunes.push_back(std::move(song));
  }

  // The message whole for stderr, and by the file's name alone as notices.
  void report(const fs::path& path, const std::string& problem) {
    messages_.push_back(text_of(path) + ": " + problem);
    const std::vector<std::string> lines = wrapped(text_of(path.filename()) + ": " + problem);
    for (size_t i = 0; i < lines.size(); i += 2) {
      list_->notices.push_back(
          {info_line_text(lines[i]), i + 1 < lines.size() ? info_line_text(lines[i + 1]) : ""});
    }
  }

  std::vector<std::string>& messages_;
  std::unique_ptr<TuneList> list_ = std::make_unique<TuneList>();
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

std::unique_ptr<TuneList> reported_file_playlist(const std::vector<std::string>& paths,
                                                 const char* program) {
  std::vector<std::string> messages;
  std::unique_ptr<TuneList> list = file_playlist(paths, messages);
  for (const std::string& message : messages)
    std::fprintf(stderr, "%s: %s\n", program, message.c_str());
  return list;
}

}  // namespace volmira
