#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace volmira {

// What an AY (EMUL) file says, for building test files by hand.
struct AyTestBlock {
  uint16_t address = 0x8000;
  std::vector<uint8_t> bytes;
};
struct AyTestSong {
  std::string name = "Song";
  uint16_t length = 0, fade = 0;
  uint8_t register_high = 0, register_low = 0;
  uint16_t stack = 0xf000, init = 0, interrupt = 0;
  std::vector<AyTestBlock> blocks;
};
struct AyTestFile {
  std::string author = "Author", remark = "Remark";
  std::vector<AyTestSong> songs;
};

// Pointers are patched once what they point to is placed.
class AyWriter {
 public:
  std::vector<uint8_t> out;

  void u8(uint8_t value) { out.push_back(value); }
  void u16(uint16_t value) {
    out.push_back(static_cast<uint8_t>(value >> 8));
    out.push_back(static_cast<uint8_t>(value & 0xff));
  }
  size_t pointer() {
    out.insert(out.end(), {0, 0});
    return out.size() - 2;
  }
  void point_here(size_t pointer_at) {
    const auto offset =
        static_cast<uint16_t>(static_cast<int>(out.size()) - static_cast<int>(pointer_at));
    out[pointer_at] = static_cast<uint8_t>(offset >> 8);
    out[pointer_at + 1] = static_cast<uint8_t>(offset & 0xff);
  }
  void text(const std::string& text) {
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
  }
};

inline std::vector<uint8_t> ay_bytes(const AyTestFile& file) {
  AyWriter w;
  for (const char c : std::string("ZXAYEMUL")) w.u8(static_cast<uint8_t>(c));
  w.u8(0);   // file version
  w.u8(3);   // player version
  w.u16(0);  // no special player
  const size_t author = w.pointer(), remark = w.pointer();
  w.u8(static_cast<uint8_t>(file.songs.size() - 1));
  w.u8(0);
  const size_t songs = w.pointer();
  w.point_here(author);
  w.text(file.author);
  w.point_here(remark);
  w.text(file.remark);
  w.point_here(songs);
  std::vector<size_t> names, datas;
  for (size_t s = 0; s < file.songs.size(); ++s) {
    names.push_back(w.pointer());
    datas.push_back(w.pointer());
  }
  for (size_t s = 0; s < file.songs.size(); ++s) {
    const AyTestSong& song = file.songs[s];
    w.point_here(names[s]);
    w.text(song.name);
    w.point_here(datas[s]);
    w.out.insert(w.out.end(), {0, 1, 2, 3});
    w.u16(song.length);
    w.u16(song.fade);
    w.u8(song.register_high);
    w.u8(song.register_low);
    const size_t points = w.pointer(), blocks = w.pointer();
    w.point_here(points);
    w.u16(song.stack);
    w.u16(song.init);
    w.u16(song.interrupt);
    w.point_here(blocks);
    std::vector<size_t> offsets;
    for (const AyTestBlock& block : song.blocks) {
      w.u16(block.address);
      w.u16(static_cast<uint16_t>(block.bytes.size()));
      offsets.push_back(w.pointer());
    }
    w.u16(0);
    for (size_t b = 0; b < song.blocks.size(); ++b) {
      w.point_here(offsets[b]);
      w.out.insert(w.out.end(), song.blocks[b].bytes.begin(), song.blocks[b].bytes.end());
    }
  }
  return w.out;
}

}  // namespace volmira
