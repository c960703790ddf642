#pragma once

#include <charconv>
#include <optional>
#include <string_view>
#include <system_error>

namespace volmira {

// The number `text` spells in decimal, when all of it does and it fits in T: no
// spaces, no '+', and a '-' only where T is signed. Each caller keeps its own range.
template <typename T>
std::optional<T> parse_whole_number(std::string_view text) {
  if (text.empty()) return std::nullopt;
  T value{};
  const char* end = text.data() + text.size();
  const auto [stop, failure] = std::from_chars(text.data(), end, value);
  if (failure != std::errc() || stop != end) return std::nullopt;
  return value;
}

}  // namespace volmira
