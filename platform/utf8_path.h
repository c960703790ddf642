#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace volmira {

// Paths are UTF-8 texts throughout the programs, on Windows too, whose narrow
// paths are in the ANSI code page instead: every file is named through these, and
// opened from the path they give (std::fstream takes it wide on Windows).
std::filesystem::path path_of_utf8(std::string_view utf8);
std::string utf8_of_path(const std::filesystem::path& path);

}  // namespace volmira
