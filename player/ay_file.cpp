#include "player/ay_file.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "player/printable_text.h"

namespace volmira {
namespace {

constexpr size_t author_at = 12, remark_at = 14, song_count_at = 16, songs_at = 18;
constexpr size_t song_entry_bytes = 4;
constexpr size_t song_data_bytes = 14;
constexpr size_t points_bytes = 6;
constexpr size_t block_entry_bytes = 6;
// More blocks than a file of 64 KiB of memory needs; a list past this is refused.
constexpr size_t most_blocks = 256;
constexpr size_t memory_bytes = 65536;

class AyBytes {
 public:
  AyBytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  bool has(size_t at, size_t count) const { return at <= size_ && count <= size_ - at; }
  uint8_t u8(size_t at) const { return data_[at]; }
  uint16_t u16(size_t at) const { return static_cast<uint16_t>(data_[at] << 8 | data_[at + 1]); }

  // Where the pointer at `at` points, when that lies within the file.
  std::optional<size_t> pointer(size_t at) const {
    if (!has(at, 2)) return std::nullopt;
    const auto target = static_cast<long long>(at) + static_cast<int16_t>(u16(at));
    if (target < 0 || static_cast<size_t>(target) >= size_) return std::nullopt;
    return static_cast<size_t>(target);
  }

  // The text the pointer at `at` points to, up to its 0 byte or the file's end;
  // empty when it points outside the file.
  std::string text(size_t at) const {
    const std::optional<size_t> start = pointer(at);
    if (!start) return {};
    const auto* begin = reinterpret_cast<const char*>(data_ + *start);
    const void* end = std::memchr(begin, 0, size_ - *start);
    return printable_text(
        std::string(begin, end ? static_cast<const char*>(end) : begin + (size_ - *start)));
  }

 private:
  const uint8_t* data_;
  size_t size_;
};

const char* read_blocks(const AyBytes& in, size_t at, AySong& song) {
  for (;; at += block_entry_bytes) {
    if (!in.has(at, 2)) return "AY block list without its end";
    const uint16_t address = in.u16(at);
    if (address == 0) break;
    if (song.blocks.size() == most_blocks) return "AY block list longer than memory holds";
    if (!in.has(at, block_entry_bytes)) return "AY block list without its end";
    const std::optional<size_t> offset = in.pointer(at + 4);
    // A block whose bytes lie outside the file loads nothing.
    if (!offset) continue;
    const size_t length = std::min<size_t>(in.u16(at + 2), memory_bytes - address);
    song.blocks.push_back({address, *offset, length});
  }
  return nullptr;
}

const char* read_song(const AyBytes& in, size_t entry, size_t size, AySong& song) {
  song.name = in.text(entry);
  const std::optional<size_t> data = in.pointer(entry + 2);
  if (!data || !in.has(*data, song_data_bytes)) return "AY song data outside the file";
  song.length_frames = in.u16(*data + 4);
  song.fade_frames = in.u16(*data + 6);
  song.register_high = in.u8(*data + 8);
  song.register_low = in.u8(*data + 9);
  const std::optional<size_t> points = in.pointer(*data + 10);
  if (!points || !in.has(*points, points_bytes)) return "AY song's addresses outside the file";
  song.stack = in.u16(*points);
  song.init = in.u16(*points + 2);
  song.interrupt = in.u16(*points + 4);
  const std::optional<size_t> blocks = in.pointer(*data + 12);
  if (!blocks) return "AY song's memory blocks outside the file";
  if (const char* problem = read_blocks(in, *blocks, song)) return problem;
  for (AyBlock& block : song.blocks) block.length = std::min(block.length, size - block.offset);
  if (song.blocks.empty()) return "AY song without code to run";
  return nullptr;
}

}  // namespace

bool looks_like_ay(const uint8_t* data, size_t size) {
  return size >= 8 && std::memcmp(data, "ZXAY", 4) == 0;
}

const char* read_ay_file(const uint8_t* data, size_t size, AyFile& file) {
  if (!looks_like_ay(data, size)) return "wrong magic, not \"ZXAY\"";
  if (std::memcmp(data + 4, "EMUL", 4) != 0) return "an AY file of a type other than EMUL";
  if (size < ay_header_bytes) return "shorter than an AY header";
  const AyBytes in(data, size);
  AyFile read;
  read.file_version = in.u8(8);
  read.player_version = in.u8(9);
  read.author = in.text(author_at);
  read.remark = in.text(remark_at);
  const size_t songs = size_t{in.u8(song_count_at)} + 1;
  const std::optional<size_t> first = in.pointer(songs_at);
  if (!first || !in.has(*first, songs * song_entry_bytes)) return "AY song list outside the file";
  read.songs.resize(songs);
  for (size_t s = 0; s < songs; ++s) {
    if (const char* problem = read_song(in, *first + s * song_entry_bytes, size, read.songs[s])) {
      return problem;
    }
  }
  file = std::move(read);
  return nullptr;
}

}  // namespace volmira
