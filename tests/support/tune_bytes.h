#pragma once

#include <array>
#include <cstdint>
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
  std::vector<uint8_t> bytes{
      'K', 'V', 'R', '!', static_cast<uint8_t>(count & 0xff), static_cast<uint8_t>(count >> 8),
      0,   0};
  bytes.insert(bytes.end(), title.begin(), title.end());
  bytes.push_back(0);
  bytes.insert(bytes.end(), credit.begin(), credit.end());
  bytes.push_back(0);
  for (size_t reg = 0; reg < 14; ++reg) {
    for (const TuneFrame& frame : frames) bytes.push_back(frame[reg]);
  }
  return bytes;
}

// `count` copies of one frame.
inline std::vector<TuneFrame> repeated(const TuneFrame& frame, size_t count) {
  return std::vector<TuneFrame>(count, frame);
}

}  // namespace volmira
