#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_source.h"
#include "show/tune_list.h"

namespace volmira {

// The tune files of the files and folders given, in order, for the transport to
// play instead of the disk's own, told by their names and first bytes alone: a
// folder gives the files that start like a tune file (and those of its folders) in
// name order. A file given that cannot be a tune is left out with a message, which
// the messages get whole and the list as notices for the information line; files
// that are not tunes are counted there in one notice. The listing goes on as far as
// the source has the files' first bytes, asking for those to come next ahead of
// time, and takes up again when it has more.
class TuneListing {
 public:
  TuneListing(const std::vector<std::string>& paths, FileSource& files);

  // Lists on as far as the first bytes are at hand; true once all is listed.
  bool list_on();
  // The tune files listed so far, in the order of the list.
  const std::vector<std::string>& listed() const { return list_->files; }
  // The list, without files when none could be a tune, and the messages, once listed.
  std::unique_ptr<TuneList> take(std::vector<std::string>& messages);

 private:
  enum class Kind : uint8_t { given, folder_start, in_folder, folder_end };
  struct Item {
    Kind kind;
    std::string path;
  };

  void add_given(const std::string& path);
  // Lists one item; false when the source has not its bytes yet.
  bool list(const Item& item);
  bool list_given(const std::string& path);
  bool list_in_folder(const std::string& path);
  void end_folder(const std::string& folder);
  // The first bytes of a file, as many as it has up to sniffed_bytes, or fewer when
  // they tell a tune file already.
  FileRead read_sniffed(const std::string& path);
  bool starts_like_tune() const;
  void expect_ahead();
  void report(const std::string& path, const std::string& problem);

  FileSource& files_;
  std::vector<Item> items_;
  size_t next_ = 0;
  size_t expected_ = 0;     // the items up to here have been asked for ahead
  bool read_more_ = false;  // the item's first bytes did not tell: more are read
  std::vector<uint8_t> start_;
  uintmax_t size_ = 0;
  std::unique_ptr<TuneList> list_ = std::make_unique<TuneList>();
  std::vector<std::string> messages_;
  size_t folder_listed_ = 0;  // the files listed before the folder being listed
  size_t folder_others_ = 0;
  size_t not_tunes_ = 0;
};

// The list of the files and folders given, listed there and then from the file
// system, with `messages` getting what TuneListing's do; null when no path is given.
std::unique_ptr<TuneList> file_playlist(const std::vector<std::string>& paths,
                                        std::vector<std::string>& messages);

// A listed file read whole when it comes to play: its tune with its title and its
// author, comment or format as the information line shows them, or, when it cannot
// play, why; `messages` gets that whole, as it gets what was left out of a tune, and
// the tune's notices give it by the file's name. None while the source reads it.
std::optional<ReadTune> read_file_tune(const std::string& file, FileSource& files,
                                       std::vector<std::string>& messages);
// The same, read there and then from the file system.
ReadTune read_file_tune(const std::string& file, std::vector<std::string>& messages);

// A text as a line of the information slider: trimmed, cut to 31 characters and
// padded with spaces to 32, so that a space stays between two lines side by side.
std::string info_line_text(const std::string& text);

}  // namespace volmira
