#include "tools/files/wav_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "tests/support/fresh_folder.h"

namespace volmira {
namespace {

std::vector<uint8_t> file_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A sound handed over in pieces makes the same file as the sound handed over whole,
// the header stating the length the pieces came to; so does an odd length, padded.
TEST(WavStream, PiecesMakeTheFileTheWholeSoundMakes) {
  const std::filesystem::path dir = fresh_folder("WavStream", "Pieces");
  std::filesystem::create_directories(dir);
  const WavTags tags{"Title", "Artist", "", "3"};
  for (const size_t length : {size_t{0}, size_t{7}, size_t{3528 * 3 + 1}}) {
    SCOPED_TRACE(length);
    std::vector<uint8_t> sound(length);
    for (size_t i = 0; i < length; ++i) sound[i] = static_cast<uint8_t>(i * 7);
    ASSERT_TRUE(write_wav_file((dir / "whole.wav").string(), sound.data(), sound.size(), tags));
    ASSERT_TRUE(write_wav_stream((dir / "pieces.wav").string(), tags, [&](const SoundSink& sink) {
      for (size_t at = 0; at < length; at += 1000)
        sink(sound.data() + at, std::min<size_t>(1000, length - at));
    }));
    EXPECT_EQ(file_bytes(dir / "pieces.wav"), file_bytes(dir / "whole.wav"));
  }
}

TEST(WavStream, AFileThatCannotBeWrittenLeavesNothing) {
  const std::filesystem::path dir =
      folder_under_a_file(fresh_folder("WavStream", "Unwritable"), "x");
  bool produced = false;
  EXPECT_FALSE(
      write_wav_stream((dir / "out.wav").string(), {}, [&](const SoundSink&) { produced = true; }));
  EXPECT_FALSE(produced);
  EXPECT_FALSE(std::filesystem::exists(dir / "out.wav"));
}

}  // namespace
}  // namespace volmira
