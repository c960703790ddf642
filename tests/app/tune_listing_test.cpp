// Files listed and read at the pace of a source that reads in its own time, as the
// page's browser does: the listing waits for each start, asking for those ahead,
// the tunes found so far are played before the last is told, and a tune comes when
// its bytes have.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/file_playlist.h"
#include "app/file_system_source.h"
#include "app/tune_collection.h"
#include "tests/support/file_contents.h"
#include "tests/support/fresh_folder.h"
#include "tests/support/tune_bytes.h"

namespace volmira {
namespace {

namespace fs = std::filesystem;

// The file system's files, each read answered `later` until the test lets the
// reads asked for so far come.
class LaterSource : public FileSource {
 public:
  bool is_folder(const std::string& path) override { return disk().is_folder(path); }
  std::vector<std::string> files_in(const std::string& folder) override {
    return disk().files_in(folder);
  }
  FileRead read_start(const std::string& path, size_t count, std::vector<uint8_t>& start,
                      uintmax_t& size) override {
    if (!come(path, count, false)) return FileRead::later;
    return disk().read_start(path, count, start, size);
  }
  FileRead read_whole(const std::string& path, uintmax_t limit, std::vector<uint8_t>& bytes,
                      uintmax_t& size) override {
    if (!come(path, limit, true)) return FileRead::later;
    return disk().read_whole(path, limit, bytes, size);
  }
  void expect_start(const std::string& path, size_t count) override { ask({path, count, false}); }
  void forget(const std::string& path) override { forgotten.push_back(path); }

  // Lets the first `count` reads asked for and not yet come, come.
  void let_come(size_t count = SIZE_MAX) {
    const size_t coming = std::min(count, asked.size());
    ready.insert(ready.end(), asked.begin(), asked.begin() + coming);
    asked.erase(asked.begin(), asked.begin() + coming);
  }
  // Lets the reads of `path` asked for so far come.
  void let_come_of(const std::string& path) {
    for (auto it = asked.begin(); it != asked.end();) {
      if (it->path == path) {
        ready.push_back(*it);
        it = asked.erase(it);
      } else {
        ++it;
      }
    }
  }
  std::vector<std::string> asked_paths() const {
    std::vector<std::string> paths;
    for (const Read& read : asked) paths.push_back(read.path);
    return paths;
  }

  struct Read {
    std::string path;
    uintmax_t count;
    bool whole;
    bool operator==(const Read&) const = default;
  };
  std::vector<Read> asked, ready;
  std::vector<std::string> forgotten;

 private:
  static FileSource& disk() { return file_system(); }
  void ask(const Read& read) {
    if (std::find(asked.begin(), asked.end(), read) == asked.end() &&
        std::find(ready.begin(), ready.end(), read) == ready.end()) {
      asked.push_back(read);
    }
  }
  // Each read comes once.
  bool come(const std::string& path, uintmax_t count, bool whole) {
    const Read read{path, count, whole};
    const auto it = std::find(ready.begin(), ready.end(), read);
    if (it == ready.end()) {
      ask(read);
      return false;
    }
    ready.erase(it);
    return true;
  }
};

std::vector<uint8_t> tune(const std::string& title) {
  TuneFrame frame{};
  frame[13] = 255;
  return tune_bytes(title, "Credit", repeated(frame, 4));
}

// A folder of `tunes` tune files t00.bin... and a longer file that is no tune (read
// twice, as its first bytes do not tell), and a folder within it, whose tune comes
// after the files beside it.
fs::path collection(const std::string& name, int tunes) {
  const fs::path dir = fresh_folder("tune_listing_test", name);
  fs::create_directories(dir / "w");
  for (int i = 0; i < tunes; ++i) {
    const std::string file = (i < 10 ? "t0" : "t") + std::to_string(i) + ".bin";
    write_bytes(dir / file, tune(file));
  }
  write_bytes(dir / "notes.txt", std::vector<uint8_t>(1000, 'n'));
  write_bytes(dir / "w" / "within.bin", tune("within"));
  return dir;
}

std::vector<std::string> notice_lines(const TuneList& list) {
  std::vector<std::string> lines;
  for (const InfoLines& notice : list.notices) lines.push_back(notice.title + "|" + notice.credit);
  return lines;
}

TEST(TuneListing, WaitsForEachStartAsksAheadAndListsAsTheFileSystemDoes) {
  const fs::path dir = collection("alike", 3);
  const std::vector<std::string> given{dir.string(), (dir / "gone.bin").string()};
  LaterSource source;
  TuneListing listing(given, source);
  EXPECT_FALSE(listing.list_on());
  // The first file's start, and every start after it, asked for at once.
  EXPECT_EQ(
      source.asked_paths(),
      (std::vector<std::string>{(dir / "notes.txt").string(), (dir / "t00.bin").string(),
                                (dir / "t01.bin").string(), (dir / "t02.bin").string(),
                                (dir / "w" / "within.bin").string(), (dir / "gone.bin").string()}));
  int turns = 0;
  while (!listing.list_on()) {
    ASSERT_LT(++turns, 10);
    source.let_come(1);
  }
  std::vector<std::string> messages, on_disk;
  const std::unique_ptr<TuneList> list = listing.take(messages);
  const std::unique_ptr<TuneList> disk = file_playlist(given, on_disk);
  EXPECT_EQ(list->files, disk->files);
  EXPECT_EQ(list->files.back(), (dir / "w" / "within.bin").string());
  EXPECT_EQ(notice_lines(*list), notice_lines(*disk));
  EXPECT_EQ(notice_lines(*list).back(), info_line_text("1 file skipped: not a tune") + "|");
  EXPECT_EQ(messages, on_disk);
  EXPECT_EQ(messages.size(), 1u) << "gone.bin cannot be read";
}

TEST(TuneCollectionAtSourcePace, PlaysTheTunesFoundSoFarAndReadsEachWhenItsBytesHaveCome) {
  const fs::path dir = collection("pace", 6);
  LaterSource source;
  TuneCollection tunes(TuneReading::source_pace, "test", source);
  std::vector<HandOverAnswer> answers;
  tunes.drop_then({dir.string()}, [&](const HandOverAnswer& answer) { answers.push_back(answer); });
  EXPECT_EQ(tunes.take_list(), nullptr);
  // notes.txt, twice, then t00.bin: a list of the first tune.
  for (const fs::path& file : {dir / "notes.txt", dir / "notes.txt", dir / "t00.bin"}) {
    source.let_come_of(file.string());
    tunes.pump();
  }
  std::unique_ptr<TuneList> first = tunes.take_list();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->files, (std::vector<std::string>{(dir / "t00.bin").string()}));
  EXPECT_FALSE(first->continues);
  EXPECT_TRUE(answers.empty());

  const std::string t00 = first->files[0], t01 = (dir / "t01.bin").string();
  EXPECT_EQ(tunes.tune(t00, t01), nullptr);
  // Both whole reads are asked for, the next ahead of its time.
  const auto whole = [&](const std::string& path) {
    return std::find(source.asked.begin(), source.asked.end(),
                     LaterSource::Read{path, uintmax_t{20} << 20, true}) != source.asked.end();
  };
  EXPECT_TRUE(whole(t00) && whole(t01));

  source.let_come();
  tunes.pump();
  source.let_come();
  tunes.pump();
  const ReadTune* read = tunes.tune(t00, t01);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->tunes.at(0)->title, info_line_text("t00.bin"));
  EXPECT_NE(tunes.tune(t01, (dir / "t02.bin").string()), nullptr) << "read ahead";

  // The lists that follow continue the first, the last with the count of others.
  std::unique_ptr<TuneList> last;
  while (std::unique_ptr<TuneList> more = tunes.take_list()) {
    EXPECT_TRUE(more->continues);
    EXPECT_EQ(std::vector<std::string>(more->files.begin(), more->files.begin() + 1), first->files);
    if (last) tunes.retire(std::move(last));
    last = std::move(more);
  }
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->files.size(), 7u);
  EXPECT_EQ(notice_lines(*last),
            (std::vector<std::string>{info_line_text("1 file skipped: not a tune") + "|"}));
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_TRUE(answers[0].playable);
  // Lists of the drop let go of leave its files to the one playing.
  tunes.retire(std::move(first));
  tunes.pump();
  EXPECT_TRUE(source.forgotten.empty());
}

TEST(TuneCollectionAtSourcePace, ADropOfNothingPlayableIsAnsweredSoAndForgotten) {
  const fs::path dir = fresh_folder("tune_listing_test", "nothing");
  fs::create_directories(dir);
  write_bytes(dir / "notes.txt", {'n'});
  LaterSource source;
  TuneCollection tunes(TuneReading::source_pace, "test", source);
  std::vector<HandOverAnswer> answers;
  tunes.drop_then({(dir / "notes.txt").string()},
                  [&](const HandOverAnswer& answer) { answers.push_back(answer); });
  source.let_come();
  tunes.pump();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_FALSE(answers[0].playable);
  EXPECT_EQ(answers[0].messages.size(), 1u);
  EXPECT_EQ(tunes.take_list(), nullptr);
  EXPECT_EQ(source.forgotten, (std::vector<std::string>{(dir / "notes.txt").string()}));
}

TEST(TuneCollectionAtSourcePace, ADropStillListedGivesWayToTheNextOneAndIsForgotten) {
  const fs::path first = collection("first", 2), second = collection("second", 2);
  LaterSource source;
  TuneCollection tunes(TuneReading::source_pace, "test", source);
  int answered = 0;
  const auto count = [&](const HandOverAnswer&) { ++answered; };
  tunes.drop_then({first.string()}, count);
  tunes.drop_then({second.string()}, count);
  source.let_come();
  tunes.pump();
  source.let_come();
  tunes.pump();
  std::unique_ptr<TuneList> list = tunes.take_list();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->files.front(), (second / "t00.bin").string());
  EXPECT_EQ(source.forgotten, (std::vector<std::string>{first.string()}));
  EXPECT_EQ(answered, 1);
}

}  // namespace
}  // namespace volmira
