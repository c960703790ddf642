#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace volmira {

// Bare -lh5- streams, with no archive header around them, as a VTX file holds its
// frames. Debian has no tool that packs -lh5-, so the tests build their streams here.
class Lh5Writer {
 public:
  // `bits` of `value`, the highest first.
  void put(uint32_t value, int bits) {
    pending_ = pending_ << bits | value;
    for (pending_bits_ += bits; pending_bits_ >= 8; pending_bits_ -= 8) {
      out_.push_back(static_cast<uint8_t>(pending_ >> (pending_bits_ - 8)));
    }
  }
  std::vector<uint8_t> take() {
    if (pending_bits_ > 0) put(0, 8 - pending_bits_);
    return std::move(out_);
  }

 private:
  std::vector<uint8_t> out_;
  uint64_t pending_ = 0;  // the bits not yet written, in their low end
  int pending_bits_ = 0;
};

constexpr size_t lh5_block_codes = 65535;

// `data`, every byte a literal: each block gives all 256 literals a code of 8 bits
// (through a code-length table whose one code is "8 bits", sent in no bits at
// all), so that each literal's code is the byte itself.
inline std::vector<uint8_t> lh5_literals(const std::vector<uint8_t>& data) {
  Lh5Writer out;
  for (size_t at = 0; at < data.size(); at += lh5_block_codes) {
    const size_t count = std::min(lh5_block_codes, data.size() - at);
    out.put(static_cast<uint32_t>(count), 16);  // codes in the block
    out.put(0, 5);                              // code-length table: one code...
    out.put(8 + 2, 5);                          // ...meaning a length of 8
    out.put(256, 9);                            // 256 code lengths, each sent in no bits
    out.put(0, 4);                              // offset table: one code...
    out.put(0, 4);                              // ...never used
    for (size_t i = 0; i < count; ++i) out.put(data[at + i], 8);
  }
  return out.take();
}

// `count` zero bytes: a literal 0, then copies of the 256 bytes before, one bit a
// code. The codes are literal 0 ("0") and the copy of 256 bytes (code 509, "1"),
// whose one distance, 1, is sent in no bits; the stream may give a little more
// than `count`, which the reader does not ask for.
inline std::vector<uint8_t> lh5_zeros(size_t count) {
  constexpr uint32_t copy_256 = 509;
  Lh5Writer out;
  size_t codes = 1 + (count + 254) / 256;
  for (bool first = true; codes > 0; first = false) {
    const size_t block = std::min(lh5_block_codes, codes);
    codes -= block;
    out.put(static_cast<uint32_t>(block), 16);
    // Code-length table of 4 lengths, 0 0 1 (then no skip) 1: "2" (a run of 20 or
    // more unused codes) is "0" and "3" (a length of 1) is "1".
    out.put(4, 5);
    out.put(0, 3);
    out.put(0, 3);
    out.put(1, 3);
    out.put(0, 2);
    out.put(1, 3);
    // 510 code lengths: 1 for literal 0, 508 unused, 1 for the copy of 256.
    out.put(copy_256 + 1, 9);
    out.put(1, 1);
    out.put(0, 1);
    out.put(copy_256 - 1 - 20, 9);
    out.put(1, 1);
    out.put(0, 4);  // offset table: one code, distance 1...
    out.put(0, 4);
    for (size_t i = 0; i < block; ++i) out.put(first && i == 0 ? 0 : 1, 1);
  }
  return out.take();
}

}  // namespace volmira
