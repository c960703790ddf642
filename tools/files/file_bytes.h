#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace volmira {

// Reads a whole file into `bytes`; on failure returns why ("cannot read ...").
std::optional<std::string> read_file_bytes(const std::string& path, std::vector<uint8_t>& bytes);

// Writes the parts one after the other to `path`; false, and no file left
// behind, when it cannot be written.
bool write_file_parts(const std::string& path,
                      std::initializer_list<std::span<const uint8_t>> parts);

}  // namespace volmira
