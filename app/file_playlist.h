#pragma once

#include <memory>
#include <string>
#include <vector>

#include "show/tune_list.h"

namespace volmira {

// The tunes of the files and folders given, in order, for the transport to play
// instead of the disk's own: each file read and turned into the player's format,
// with its title and its author, comment or format as the information line shows
// them; a folder gives its tune files (and those of its folders) in name order. A
// file that cannot be read is left out with a message, which `messages` gets whole
// and the list as notices for the information line; so does a tune cut to the
// most frames a tune holds. Null when no path is given; without tunes when none
// could be read.
std::unique_ptr<TuneList> file_playlist(const std::vector<std::string>& paths,
                                        std::vector<std::string>& messages);

// The same, each message on stderr after the program's name.
std::unique_ptr<TuneList> reported_file_playlist(const std::vector<std::string>& paths,
                                                 const char* program);

// A text as a line of the information slider: trimmed, cut to 31 characters and
// padded with spaces to 32, so that a space stays between two lines side by side.
std::string info_line_text(const std::string& text);

}  // namespace volmira
