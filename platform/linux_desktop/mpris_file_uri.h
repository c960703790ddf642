#pragma once

#include <optional>
#include <string>

namespace volmira {

// The path of a file on this machine that a media control asks the disk to open:
// a file: URI without a host or with "localhost", its escapes decoded. Nothing for
// any other URI, which names no file the disk can read.
std::optional<std::string> local_file_path(const char* uri);

}  // namespace volmira
