#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace volmira {

// The 16 registers of one YM frame.
using YmFrame = std::array<uint8_t, 16>;

// What a YM5 or YM6 file says about itself, for building test files.
struct YmFile {
  std::string magic = "YM5!";
  std::vector<YmFrame> frames;
  bool interleaved = true;
  uint32_t clock = 1774400;
  uint16_t rate = 50;
  uint32_t loop = 0;
  std::vector<std::vector<uint8_t>> digidrums;
  uint32_t drum_attributes = 0;  // 2: signed samples, 4: 4-bit samples
  std::vector<uint8_t> extra;
  std::string name = "Song", author = "Author", comment = "Comment";
};

inline void put_big(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

inline std::vector<uint8_t> ym_bytes(const YmFile& ym) {
  std::vector<uint8_t> out(ym.magic.begin(), ym.magic.end());
  const std::string check = "LeOnArD!";
  out.insert(out.end(), check.begin(), check.end());
  put_big(out, static_cast<uint32_t>(ym.frames.size()), 4);
  put_big(out, (ym.interleaved ? 1 : 0) | ym.drum_attributes, 4);
  put_big(out, static_cast<uint32_t>(ym.digidrums.size()), 2);
  put_big(out, ym.clock, 4);
  put_big(out, ym.rate, 2);
  put_big(out, ym.loop, 4);
  put_big(out, static_cast<uint32_t>(ym.extra.size()), 2);
  out.insert(out.end(), ym.extra.begin(), ym.extra.end());
  for (const auto& drum : ym.digidrums) {
    put_big(out, static_cast<uint32_t>(drum.size()), 4);
    out.insert(out.end(), drum.begin(), drum.end());
  }
  for (const std::string* text : {&ym.name, &ym.author, &ym.comment}) {
    out.insert(out.end(), text->begin(), text->end());
    out.push_back(0);
  }
  for (size_t i = 0; i < 16 * ym.frames.size(); ++i) {
    const size_t frame = ym.interleaved ? i % ym.frames.size() : i / 16;
    const size_t reg = ym.interleaved ? i / ym.frames.size() : i % 16;
    out.push_back(ym.frames[frame][reg]);
  }
  for (char c : std::string("End!")) out.push_back(static_cast<uint8_t>(c));
  return out;
}

}  // namespace volmira
