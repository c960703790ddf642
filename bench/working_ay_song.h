#pragma once

#include <cstdint>
#include <vector>

#include "player/tune_format.h"
#include "tests/support/ay_bytes.h"

namespace volmira {

// The most frames of registers a working song replays: 14 bytes each from 0x4000
// up to its code at 0xE800.
constexpr uint32_t working_song_max_frames = (0xe800 - 0x4000) / tune_register_planes;

// An AY file of one song of a typical player's weight: each interrupt about 10000
// T-states of work (three DJNZ loops of 256), then the registers of the next of
// `frames` (14 bytes a frame, register 0 first; register 13 only where it is not
// envelope_not_written), over again after the last. At most working_song_max_frames.
inline std::vector<uint8_t> working_ay_song(const std::vector<uint8_t>& frames,
                                            uint16_t length = 9000) {
  constexpr uint16_t data = 0x4000, code = 0xe800, pointer = code - 2;
  const auto end = static_cast<uint16_t>(data + frames.size());
  const auto lo = [](uint16_t v) { return static_cast<uint8_t>(v & 0xff); };
  const auto hi = [](uint16_t v) { return static_cast<uint8_t>(v >> 8); };
  // init: LD HL,data; LD (pointer),HL; RET
  std::vector<uint8_t> bytes = {0x21, lo(data), hi(data), 0x22, lo(pointer), hi(pointer), 0xc9};
  const auto interrupt = static_cast<uint16_t>(code + bytes.size());
  for (int loop = 0; loop < 3; ++loop) bytes.insert(bytes.end(), {0x06, 0x00, 0x10, 0xfe});
  bytes.insert(bytes.end(), {0x2a,        lo(pointer),
                             hi(pointer),        // LD HL,(pointer)
                             0x1e,        0x00,  // LD E,0
                             0x01,        0xfd,
                             0xff,        0xed,
                             0x59,  // LD BC,0xFFFD; OUT (C),E
                             0x06,        0xbf,
                             0x7e,        0xed,
                             0x79,  // LD B,0xBF; LD A,(HL); OUT (C),A
                             0x23,        0x1c,
                             0x7b,        0xfe,
                             0x0d,                               // INC HL; INC E; LD A,E; CP 13
                             0x20,        0xef,                  // JR NZ to the LD BC
                             0x7e,        0x23,                  // LD A,(HL); INC HL
                             0xfe,        envelope_not_written,  // CP envelope_not_written
                             0x28,        0x09,                  // JR Z past the write
                             0x01,        0xfd,
                             0xff,        0xed,
                             0x59,  // LD BC,0xFFFD; OUT (C),E
                             0x06,        0xbf,
                             0xed,        0x79,  // LD B,0xBF; OUT (C),A
                             0x7c,        0xfe,
                             hi(end),     0x20,
                             0x08,  // LD A,H; CP hi(end); JR NZ
                             0x7d,        0xfe,
                             lo(end),     0x20,
                             0x03,  // LD A,L; CP lo(end); JR NZ
                             0x21,        lo(data),
                             hi(data),  // LD HL,data
                             0x22,        lo(pointer),
                             hi(pointer),  // LD (pointer),HL
                             0xc9});       // RET
  AyTestSong song;
  song.length = length;
  song.stack = 0xfff0;
  song.init = code;
  song.interrupt = interrupt;
  song.blocks.push_back({code, bytes});
  song.blocks.push_back({data, frames});
  AyTestFile file;
  file.songs.push_back(song);
  return ay_bytes(file);
}

}  // namespace volmira
