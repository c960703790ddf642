// Files of several songs in the playlist: an AY file, read when it comes to play,
// gives a tune for each song it can play, in order, with the song's name and the
// file's author, and names the songs it leaves out.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/file_playlist.h"
#include "sound/chip_tune.h"
#include "tests/support/ay_bytes.h"
#include "tests/support/fresh_folder.h"

namespace volmira {
namespace {

namespace fs = std::filesystem;

AyTestSong song_writing(const std::string& name, uint8_t volume) {
  AyTestSong song;
  song.name = name;
  song.length = 10;
  song.init = 0x8000;
  song.interrupt = 0x8001;
  song.blocks.push_back({0x8000,
                         {0xc9, 0x01, 0xfd, 0xff, 0x3e, 0x08, 0xed, 0x79, 0x06, 0xbf, 0x3e, volume,
                          0xed, 0x79, 0xc9}});
  return song;
}

// The last value a frame writes to register 8.
class Register8 : public ChipBus {
 public:
  void write(uint32_t, uint8_t reg, uint8_t value) override {
    if (reg == 8) last = value;
  }
  int last = -1;
};

int register_8_in_frame_1(ChipTune& tune) {
  Register8 bus;
  tune.write_frame(0, bus);
  tune.write_frame(1, bus);
  return bus.last;
}

TEST(FilePlaylistSongs, AnAyFileGivesATuneForEachSongItPlays) {
  AyTestFile file;
  file.author = "Composer";
  file.songs = {song_writing("Alpha", 5), song_writing("Beta", 9), song_writing("", 12)};
  AyTestSong quiet = song_writing("Quiet", 0);
  quiet.interrupt = 0x8000;  // returns at once: never writes the chip
  file.songs.insert(file.songs.begin() + 1, quiet);
  const fs::path dir = fresh_folder("file_playlist_songs", "ay");
  fs::create_directories(dir);
  const fs::path path = dir / "songs.ay";
  const std::vector<uint8_t> bytes = ay_bytes(file);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  std::vector<std::string> messages;
  const auto list = file_playlist({path.string()}, messages);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->files, std::vector<std::string>{path.string()});
  const ReadTune read = read_file_tune(path.string(), messages);
  ASSERT_EQ(read.tunes.size(), 3u);
  const std::vector<std::string> titles = {"Alpha", "Beta", "songs.ay"};
  const std::vector<int> volumes = {5, 9, 12};
  for (size_t i = 0; i < titles.size(); ++i) {
    ChipTune& tune = *read.tunes[i];
    EXPECT_EQ(tune.title, info_line_text(titles[i]));
    EXPECT_EQ(tune.credit, info_line_text("Composer"));
    EXPECT_EQ(tune.frame_count, 10u);
    EXPECT_EQ(register_8_in_frame_1(tune), volumes[i]);
  }
  EXPECT_EQ(messages,
            std::vector<std::string>{path.string() + ": Quiet: its code writes no sound register"});
}

}  // namespace
}  // namespace volmira
