#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

namespace volmira {

// Reads a file from outside front to back; every read checks that the bytes are
// there and leaves the position alone when they are not.
class ByteReader {
 public:
  ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  size_t left() const { return size_ - at_; }
  size_t offset() const { return at_; }

  // The next `count` bytes, or null when fewer are left.
  const uint8_t* take(size_t count) {
    if (count > left()) return nullptr;
    const uint8_t* start = data_ + at_;
    at_ += count;
    return start;
  }
  bool skip(size_t count) { return take(count) != nullptr; }

  std::optional<uint8_t> u8() {
    const uint8_t* at = take(1);
    if (!at) return std::nullopt;
    return at[0];
  }
  std::optional<uint16_t> u16_big() {
    const uint8_t* at = take(2);
    if (!at) return std::nullopt;
    return static_cast<uint16_t>(at[0] << 8 | at[1]);
  }
  std::optional<uint32_t> u32_big() {
    const uint8_t* at = take(4);
    if (!at) return std::nullopt;
    return static_cast<uint32_t>(at[0]) << 24 | static_cast<uint32_t>(at[1]) << 16 |
           static_cast<uint32_t>(at[2]) << 8 | at[3];
  }
  // A text ending in a 0 byte, without it.
  std::optional<std::string> text() {
    if (left() == 0) return std::nullopt;
    const void* end = std::memchr(data_ + at_, 0, left());
    if (!end) return std::nullopt;
    const size_t length = static_cast<size_t>(static_cast<const uint8_t*>(end) - (data_ + at_));
    std::string value(reinterpret_cast<const char*>(data_ + at_), length);
    at_ += length + 1;
    return value;
  }
  bool starts_with(const char* magic) const {
    const size_t length = std::strlen(magic);
    return length <= left() && std::memcmp(data_ + at_, magic, length) == 0;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

}  // namespace volmira
