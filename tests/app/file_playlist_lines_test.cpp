// What the information line shows for files: a YM file's author before its comment
// (as the file is read when it comes to play),
// and a notice that fits one line on one line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/file_playlist.h"
#include "sound/chip_tune.h"
#include "tests/support/fresh_folder.h"
#include "tests/support/ym_bytes.h"

namespace volmira {
namespace {

namespace fs = std::filesystem;

fs::path written(const std::string& name, const std::vector<uint8_t>& bytes) {
  const fs::path dir = fresh_folder("file_playlist_lines", name);
  fs::create_directories(dir);
  const fs::path path = dir / name;
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  return path;
}

TEST(FilePlaylistLines, AYmFilesCreditIsItsAuthorBeforeItsComment) {
  YmFile ym;
  ym.frames.assign(3, YmFrame{});
  ym.author = "The Author";
  ym.comment = "A comment";
  std::vector<std::string> messages;
  const ReadTune read = read_file_tune(written("song.ym", ym_bytes(ym)).string(), messages);
  ASSERT_EQ(read.tunes.size(), 1u);
  EXPECT_EQ(read.tunes[0]->credit, info_line_text("The Author"));
  ym.author = "";
  const ReadTune without = read_file_tune(written("other.ym", ym_bytes(ym)).string(), messages);
  ASSERT_EQ(without.tunes.size(), 1u);
  EXPECT_EQ(without.tunes[0]->credit, info_line_text("A comment"));
}

// "NAME: empty file" of 31 characters, as many as a line holds, and one more.
TEST(FilePlaylistLines, ANoticeOfALinesLengthTakesOneLineAndALongerOneTwo) {
  std::vector<std::string> messages;
  const auto fits = file_playlist({written("abcdefghijklmnop.ym", {}).string()}, messages);
  ASSERT_EQ(fits->notices.size(), 1u);
  EXPECT_EQ(fits->notices[0].title, info_line_text("abcdefghijklmnop.ym: empty file"));
  EXPECT_EQ(fits->notices[0].credit, "");
  const auto longer = file_playlist({written("abcdefghijklmnopq.ym", {}).string()}, messages);
  ASSERT_EQ(longer->notices.size(), 1u);
  EXPECT_EQ(longer->notices[0].title, info_line_text("abcdefghijklmnopq.ym: empty"));
  EXPECT_EQ(longer->notices[0].credit, info_line_text("file"));
}

}  // namespace
}  // namespace volmira
