#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

namespace volmira {

// The 14 register values of one tune frame.
using TuneFrame = std::array<uint8_t, 14>;

// A tune in the embedded format: "KVR!", frame count, loop frame 0, title and
// credit with their terminators, then the frames' values plane by plane.
inline std::vector<uint8_t> tune_bytes(const std::string& title, const std::string& credit,
                                       const std::vector<TuneFrame>& frames) {
  const size_t count = frames.size();
  const uint8_t header[] = {
      'K', 'V', 'R', '!', static_cast<uint8_t>(count & 0xff), static_cast<uint8_t>(count >> 8),
      0,   0};
  // Sized once and filled in place: GCC's bounds warnings misread a vector that grows.
  std::vector<uint8_t> bytes(sizeof header + title.size() + 1 + credit.size() + 1 + 14 * count);
  auto out = std::copy(std::begin(header), std::end(header), bytes.begin());
  out = std::copy(title.begin(), title.end(), out);
  *out++ = 0;
  out = std::copy(credit.begin(), credit.end(), out);
  *out++ = 0;
  for (size_t reg = 0; reg < 14; ++reg) {
    for (const TuneFrame& frame : frames) *out++ = frame[reg];
  }
  return bytes;
}

// `count` copies of one frame.
inline std::vector<TuneFrame> repeated(const TuneFrame& frame, size_t count) {
  return std::vector<TuneFrame>(count, frame);
}

}  // namespace volmira
