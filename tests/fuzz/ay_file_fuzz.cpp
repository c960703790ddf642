// An AY (EMUL) file's container as the playlist reads it: songs, texts, addresses
// and memory blocks, or a refusal; every block it gives lies within the file and
// the Z80's memory.

#include <cstdlib>
#include <vector>

#include "player/ay_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // An exactly sized copy, so that any read past the file is caught.
  const std::vector<uint8_t> bytes(data, data + size);
  volmira::AyFile file;
  if (volmira::read_ay_file(bytes.data(), bytes.size(), file)) return 0;
  for (const volmira::AySong& song : file.songs) {
    for (const volmira::AyBlock& block : song.blocks) {
      if (block.offset + block.length > size || block.address + block.length > 65536) std::abort();
    }
  }
  return 0;
}
