#pragma once

#include <cstdint>
#include <vector>

#include "tests/support/ay_bytes.h"

namespace volmira {

// An AY file of one song of a typical player's weight: each interrupt about 10000
// T-states of work (three DJNZ loops of 256), then all 14 registers written from a
// table, whose first byte it then steps on.
inline std::vector<uint8_t> working_ay_song(uint16_t length = 9000) {
  AyTestSong song;
  song.length = length;
  song.init = 0x8000;
  song.interrupt = 0x8001;
  std::vector<uint8_t> code = {0xc9};
  for (int loop = 0; loop < 3; ++loop) code.insert(code.end(), {0x06, 0x00, 0x10, 0xfe});
  code.insert(code.end(), {0x21, 0x00, 0x90, 0x1e, 0x00,    // LD HL,0x9000; LD E,0
                           0x01, 0xfd, 0xff, 0xed, 0x59,    // LD BC,0xFFFD; OUT (C),E
                           0x06, 0xbf, 0x7e, 0xed, 0x79,    // LD B,0xBF; LD A,(HL); OUT (C),A
                           0x23, 0x1c, 0x7b, 0xfe, 0x0e,    // INC HL; INC E; LD A,E; CP 14
                           0x20, 0xef,                      // JR NZ to the LD BC
                           0x21, 0x00, 0x90, 0x34, 0xc9});  // INC (0x9000); RET
  song.blocks.push_back({0x8000, code});
  song.blocks.push_back({0x9000, {0x40, 0, 0x90, 0, 0x50, 1, 3, 0x38, 15, 13, 12, 6, 0, 14}});
  AyTestFile file;
  file.songs.push_back(song);
  return ay_bytes(file);
}

}  // namespace volmira
