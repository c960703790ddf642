// No file makes the disk hold more than 64 MiB: the largest files of each kind it
// takes, read as the playlist reads them, ask for less than that in all; files past
// the limits are refused before their bytes are.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/file_playlist.h"
#include "player/tune_format.h"
#include "player/ym_tune.h"
#include "tests/support/fresh_folder.h"
#include "tests/support/heap_counting.h"
#include "tests/support/lha_stored.h"
#include "tests/support/ym_bytes.h"

namespace volmira {
namespace {

namespace fs = std::filesystem;

constexpr uint64_t most_held_bytes = uint64_t{64} << 20;

void write_file(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

struct Read {
  uint64_t bytes;
  std::vector<std::string> messages;
  size_t tunes;
};

// Listed, and each file listed read as it comes to play.
Read read_as_playlist(const fs::path& path) {
  Read read{};
  read.bytes = heap_bytes_in([&] {
    const auto list = file_playlist({path.string()}, read.messages);
    for (const std::string& file : list->files) {
      read.tunes += read_file_tune(file, read.messages).tunes.size();
    }
  });
  return read;
}

// The largest YM file taken in: the most frames a recording holds, and a digidrum of
// the most sample bytes.
std::vector<uint8_t> largest_ym() {
  YmFile ym;
  ym.magic = "YM6!";
  ym.frames.assign(recording_max_frames, YmFrame{});
  ym.digidrums = {std::vector<uint8_t>(ym_most_digidrum_bytes, 0x80)};
  return ym_bytes(ym);
}

TEST(FilePlaylistMemory, TheLargestFilesOfEachKindAskForLessThan64MiB) {
  const fs::path dir = fresh_folder("FilePlaylistMemory", "Largest");
  fs::create_directories(dir);
  const std::vector<uint8_t> ym = largest_ym();
  ASSERT_LE(ym.size(), ym_largest_file_bytes);
  write_file(dir / "largest.ym", ym);
  write_file(dir / "largest.lha", lha_stored("largest.ym", ym));
  // A PSG file naming the most frames with 0xFE markers, and more.
  std::vector<uint8_t> psg{'P', 'S', 'G', 0x1a, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7};
  for (int i = 0; i < 2000; ++i) psg.insert(psg.end(), {0xfe, 0xff});
  write_file(dir / "longest.psg", psg);
  for (const char* name : {"largest.ym", "largest.lha", "longest.psg"}) {
    SCOPED_TRACE(name);
    const Read read = read_as_playlist(dir / name);
    if (!read.messages.empty() &&
        read.messages[0].find("cannot be unpacked") != std::string::npos) {
      continue;  // a build without liblhasa
    }
    EXPECT_EQ(read.tunes, 1u);
    EXPECT_LT(read.bytes, most_held_bytes);
  }
}

// The largest file read is read; one byte more is refused before it is.
TEST(FilePlaylistMemory, AFileOfTheLargestSizeIsReadAndOneByteMoreIsNot) {
  const fs::path dir = fresh_folder("FilePlaylistMemory", "Size");
  fs::create_directories(dir);
  std::vector<uint8_t> bytes(size_t{20} << 20, 0);
  std::memcpy(bytes.data(), "YM2!", 4);
  write_file(dir / "at.ym", bytes);
  bytes.push_back(0);
  write_file(dir / "past.ym", bytes);
  const Read at = read_as_playlist(dir / "at.ym");
  EXPECT_EQ(at.tunes, 1u) << (at.messages.empty() ? "" : at.messages[0]);
  const Read past = read_as_playlist(dir / "past.ym");
  EXPECT_EQ(past.tunes, 0u);
  ASSERT_EQ(past.messages.size(), 1u);
  EXPECT_NE(past.messages[0].find("larger than 20 MiB, not a tune file"), std::string::npos);
  EXPECT_LT(past.bytes, uint64_t{1} << 20);
}

}  // namespace
}  // namespace volmira
