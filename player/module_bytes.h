#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "player/printable_text.h"

namespace volmira {

// The bytes of a tracker module read by offset, as its replay routine reads them:
// an offset past the end gives 0 and marks the module damaged, so that a hostile
// pointer never reads outside the file and the reader can refuse it afterwards.
class ModuleBytes {
 public:
  ModuleBytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  size_t size() const { return size_; }
  bool damaged() const { return damaged_; }

  uint8_t u8(size_t at) {
    if (at < size_) return data_[at];
    damaged_ = true;
    return 0;
  }
  uint16_t u16_little(size_t at) { return static_cast<uint16_t>(u8(at) | u8(at + 1) << 8); }
  uint16_t u16_big(size_t at) { return static_cast<uint16_t>(u8(at) << 8 | u8(at + 1)); }

  // `count` characters from `at`, with trailing spaces and 0 bytes taken off.
  std::string text(size_t at, size_t count) {
    std::string chars;
    for (size_t i = 0; i < count; ++i) chars += static_cast<char>(u8(at + i));
    while (!chars.empty() && (chars.back() == ' ' || chars.back() == '\0')) chars.pop_back();
    return printable_text(std::move(chars));
  }

 private:
  const uint8_t* data_;
  size_t size_;
  bool damaged_ = false;
};

}  // namespace volmira
