#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace volmira {

// Appends to a file being built: numbers in the byte order its format uses, and
// texts ending in a 0 byte. The counterpart of ByteReader.
inline void put_u16_little(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(static_cast<uint8_t>(value & 0xff));
  out.push_back(static_cast<uint8_t>(value >> 8 & 0xff));
}

inline void put_u32_little(std::vector<uint8_t>& out, uint32_t value) {
  put_u16_little(out, value & 0xffff);
  put_u16_little(out, value >> 16);
}

inline void put_u16_big(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(static_cast<uint8_t>(value >> 8 & 0xff));
  out.push_back(static_cast<uint8_t>(value & 0xff));
}

inline void put_u32_big(std::vector<uint8_t>& out, uint32_t value) {
  put_u16_big(out, value >> 16);
  put_u16_big(out, value & 0xffff);
}

inline void put_text(std::vector<uint8_t>& out, const std::string& text) {
  out.insert(out.end(), text.begin(), text.end());
  out.push_back(0);
}

}  // namespace volmira
