// The listing of tune files by their names and first bytes, and the reading of one
// whole when it comes to play.
#include "app/file_playlist.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/file_contents.h"
#include "tests/support/fresh_folder.h"
#include "tests/support/tune_bytes.h"

namespace volmira {
namespace {

namespace fs = std::filesystem;

fs::path folder(const std::string& name) {
  const fs::path dir = fresh_folder("file_playlist_test", name);
  fs::create_directories(dir);
  return dir;
}

std::vector<uint8_t> tune(const std::string& title) {
  TuneFrame frame{};
  frame[13] = 255;
  return tune_bytes(title, "Credit", repeated(frame, 4));
}

std::vector<std::string> titles(const std::vector<InfoLines>& notices) {
  std::vector<std::string> lines;
  for (const InfoLines& notice : notices) lines.push_back(notice.title + "|" + notice.credit);
  return lines;
}

// A folder's files that are not tunes are counted in one notice, and none is read
// to list it: a file that starts like a tune is listed whatever follows.
TEST(FilePlaylist, AFoldersNonTunesAreCountedInOneNotice) {
  const fs::path dir = folder("counted");
  for (int i = 0; i < 37; ++i) write_bytes(dir / ("notes" + std::to_string(i) + ".txt"), {'h'});
  write_bytes(dir / "b.bin", tune("B"));
  std::vector<uint8_t> broken = tune("A");
  broken.resize(12);  // starts like a tune, but is cut short
  write_bytes(dir / "a.bin", broken);
  std::vector<std::string> messages;
  const auto list = file_playlist({dir.string()}, messages);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->files,
            (std::vector<std::string>{(dir / "a.bin").string(), (dir / "b.bin").string()}));
  EXPECT_EQ(list->unplayable, (std::vector<uint8_t>{0, 0}));
  EXPECT_EQ(titles(list->notices),
            (std::vector<std::string>{info_line_text("37 files skipped: not tunes") + "|"}));
  EXPECT_TRUE(messages.empty());
}

// A file named that is not a tune says why on the terminal, and counts as one.
TEST(FilePlaylist, ANamedFileThatIsNoTuneSaysWhyAndIsCounted) {
  const fs::path dir = folder("named");
  write_bytes(dir / "notes.txt", {'h', 'i'});
  write_bytes(dir / "t.bin", tune("T"));
  std::vector<std::string> messages;
  const auto list = file_playlist(
      {(dir / "notes.txt").string(), (dir / "gone.ym").string(), (dir / "t.bin").string()},
      messages);
  EXPECT_EQ(list->files, (std::vector<std::string>{(dir / "t.bin").string()}));
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].rfind((dir / "notes.txt").string() + ": wrong magic", 0), 0u)
      << messages[0];
  EXPECT_EQ(messages[1], (dir / "gone.ym").string() + ": cannot read the file");
  EXPECT_EQ(titles(list->notices),
            (std::vector<std::string>{info_line_text("gone.ym: cannot read the file") + "|",
                                      info_line_text("1 file skipped: not a tune") + "|"}));
}

TEST(FilePlaylist, ATuneIsReadWholeWithItsLinesOrWhyItCannotPlay) {
  const fs::path dir = folder("read");
  write_bytes(dir / "t.bin", tune("My Title"));
  std::vector<uint8_t> broken = tune("A");
  broken.resize(12);
  write_bytes(dir / "cut.bin", broken);
  std::vector<std::string> messages;
  const ReadTune good = read_file_tune((dir / "t.bin").string(), messages);
  ASSERT_EQ(good.tunes.size(), 1u);
  EXPECT_EQ(good.tunes[0]->title, info_line_text("My Title"));
  EXPECT_EQ(good.tunes[0]->frame_count, 4u);
  EXPECT_TRUE(good.notices.empty());
  EXPECT_TRUE(messages.empty());
  const ReadTune bad = read_file_tune((dir / "cut.bin").string(), messages);
  EXPECT_TRUE(bad.tunes.empty());
  ASSERT_EQ(bad.notices.size(), 1u);
  EXPECT_EQ(bad.notices[0].title.rfind("cut.bin: ", 0), 0u);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].rfind((dir / "cut.bin").string() + ": ", 0), 0u);
}

}  // namespace
}  // namespace volmira
