#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace volmira {

// ZX Spectrum and Amstrad CPC music as the tune's own Z80 code: the ZXAYEMUL
// container, "ZXAY" "EMUL". Every number is big-endian; a pointer is a signed
// 16-bit offset from where the pointer itself stands. The header: file and player
// versions (8, 9), pointers to the author (12) and to a remark (14), the number of
// songs less one (16), the first song (17) and a pointer to the songs (18), each of
// which is a pointer to its name and one to its data: the channel map (4 bytes),
// the song's length and fade in 1/50 s (0: no length), the high and low byte that
// every register pair starts with, a pointer to the stack, init and interrupt
// addresses, and one to the memory blocks (address, length, pointer to the bytes;
// up to an address of 0).
constexpr size_t ay_header_bytes = 20;

struct AyBlock {
  uint16_t address = 0;
  size_t offset = 0;  // where its bytes start in the file
  size_t length = 0;  // its bytes, cut to the file's end and to the 64 KiB of memory
};

struct AySong {
  std::string name;
  uint32_t length_frames = 0;  // 0: the file gives no length
  uint32_t fade_frames = 0;
  uint8_t register_high = 0, register_low = 0;
  uint16_t stack = 0, init = 0, interrupt = 0;
  std::vector<AyBlock> blocks;
};

struct AyFile {
  std::string author, remark;
  uint8_t file_version = 0, player_version = 0;
  std::vector<AySong> songs;
};

bool looks_like_ay(const uint8_t* data, size_t size);

// Reads the container of an EMUL file into `file`; returns why it cannot, or null.
// Texts are cut at their 0 byte or the file's end; a song without a block is
// refused, as there would be no code to run.
const char* read_ay_file(const uint8_t* data, size_t size, AyFile& file);

}  // namespace volmira
