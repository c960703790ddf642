#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "player/byte_writer.h"
#include "tests/support/lh5_streams.h"
#include "tests/support/ym_bytes.h"

namespace volmira {

// What a VTX file says about itself, for building test files.
struct VtxFile {
  std::string magic = "ay";
  uint8_t mode = 1;  // ABC
  uint16_t loop = 0;
  uint32_t clock = 1774400;
  uint8_t rate = 50;
  uint16_t year = 0;
  std::vector<YmFrame> frames;  // the first 14 registers of each are written
  // Bytes packed after the planes, fewer than a frame's.
  std::vector<uint8_t> tail;
  // The unpacked size the header declares, when not that of the frames and tail.
  std::optional<uint32_t> declared_bytes;
  std::string title = "Song", author = "Author", program = "Program", editor = "Editor",
              comment = "Comment";
};

// The frames' 14 register planes, one after the other.
inline std::vector<uint8_t> vtx_planes(const std::vector<YmFrame>& frames) {
  std::vector<uint8_t> planes;
  for (size_t reg = 0; reg < 14; ++reg) {
    for (const YmFrame& frame : frames) planes.push_back(frame[reg]);
  }
  return planes;
}

inline std::vector<uint8_t> vtx_bytes(const VtxFile& vtx) {
  std::vector<uint8_t> planes = vtx_planes(vtx.frames);
  planes.insert(planes.end(), vtx.tail.begin(), vtx.tail.end());
  std::vector<uint8_t> out(vtx.magic.begin(), vtx.magic.end());
  out.push_back(vtx.mode);
  put_u16_little(out, vtx.loop);
  put_u32_little(out, vtx.clock);
  out.push_back(vtx.rate);
  put_u16_little(out, vtx.year);
  put_u32_little(out, vtx.declared_bytes.value_or(static_cast<uint32_t>(planes.size())));
  for (const std::string* text :
       {&vtx.title, &vtx.author, &vtx.program, &vtx.editor, &vtx.comment}) {
    put_text(out, *text);
  }
  const std::vector<uint8_t> packed = lh5_literals(planes);
  out.insert(out.end(), packed.begin(), packed.end());
  return out;
}

}  // namespace volmira
