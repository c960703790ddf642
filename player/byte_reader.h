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

  std::optional<uint8_t> u8() { return number<uint8_t>(false); }
  std::optional<uint16_t> u16_little() { return number<uint16_t>(false); }
  std::optional<uint32_t> u32_little() { return number<uint32_t>(false); }
  std::optional<uint16_t> u16_big() { return number<uint16_t>(true); }
  std::optional<uint32_t> u32_big() { return number<uint32_t>(true); }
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
  // The next sizeof(Number) bytes as an unsigned number, its highest byte first or last.
  template <typename Number>
  std::optional<Number> number(bool big_endian) {
    const uint8_t* at = take(sizeof(Number));
    if (!at) return std::nullopt;
    uint32_t value = 0;
    for (size_t i = 0; i < sizeof(Number); ++i) {
      const size_t place = big_endian ? sizeof(Number) - 1 - i : i;
      value |= uint32_t{at[i]} << (8 * place);
    }
    return static_cast<Number>(value);
  }

  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

}  // namespace volmira
