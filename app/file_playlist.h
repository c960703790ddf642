#pragma once

#include <memory>
#include <string>
#include <vector>

#include "show/tune_list.h"

namespace volmira {

// The tune files of the files and folders given, in order, for the transport to
// play instead of the disk's own, told by their names and first bytes alone: a
// folder gives the files that start like a tune file (and those of its folders) in
// name order. A file given that cannot be a tune is left out with a message, which
// `messages` gets whole and the list as notices for the information line; files that
// are not tunes are counted there in one notice. Null when no path is given; without
// files when none could be a tune.
std::unique_ptr<TuneList> file_playlist(const std::vector<std::string>& paths,
                                        std::vector<std::string>& messages);

// A listed file read whole when it comes to play: its tune with its title and its
// author, comment or format as the information line shows them, or, when it cannot
// play, why; `messages` gets that whole, as it gets what was left out of a tune, and
// the tune's notices give it by the file's name.
ReadTune read_file_tune(const std::string& file, std::vector<std::string>& messages);

// A text as a line of the information slider: trimmed, cut to 31 characters and
// padded with spaces to 32, so that a space stays between two lines side by side.
std::string info_line_text(const std::string& text);

}  // namespace volmira
