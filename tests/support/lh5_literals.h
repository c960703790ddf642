#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace volmira {

// A bare -lh5- stream of `data`, every byte a literal: each block of up to 65535 bytes
// gives all 256 literals a code of 8 bits (through a code-length table whose one code
// is "8 bits", sent in no bits at all), so that each literal's code is the byte
// itself. Debian has no tool that packs -lh5-, so the tests build their streams here.
inline std::vector<uint8_t> lh5_literals(const std::vector<uint8_t>& data) {
  std::vector<uint8_t> out;
  uint64_t pending = 0;  // bits not yet written, the first the highest
  int pending_bits = 0;
  const auto put = [&](uint32_t value, int bits) {
    pending = pending << bits | value;
    for (pending_bits += bits; pending_bits >= 8; pending_bits -= 8) {
      out.push_back(static_cast<uint8_t>(pending >> (pending_bits - 8)));
    }
  };
  for (size_t at = 0; at < data.size(); at += 65535) {
    const size_t count = std::min<size_t>(65535, data.size() - at);
    put(static_cast<uint32_t>(count), 16);  // codes in the block
    put(0, 5);                              // code-length table: one code...
    put(8 + 2, 5);                          // ...meaning a length of 8
    put(256, 9);                            // 256 code lengths, each sent in no bits
    put(0, 4);                              // offset table: one code...
    put(0, 4);                              // ...never used
    for (size_t i = 0; i < count; ++i) put(data[at + i], 8);
  }
  if (pending_bits > 0) put(0, 8 - pending_bits);
  return out;
}

}  // namespace volmira
