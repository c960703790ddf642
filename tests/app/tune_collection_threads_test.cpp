// The collection on its own thread: lists and tunes come while the caller goes on,
// hand-overs that follow each other make one list, and a drop does not join them.
#include "app/tune_collection.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/file_contents.h"
#include "tests/support/fresh_folder.h"
#include "tests/support/tune_bytes.h"

namespace volmira {
namespace {

namespace fs = std::filesystem;

struct Files {
  fs::path dir;
  std::string a, b, c;
};

Files tune_files(const std::string& name) {
  Files files{fresh_folder("tune_collection_threads_test", name), {}, {}, {}};
  fs::create_directories(files.dir);
  for (std::string* path : {&files.a, &files.b, &files.c}) {
    const std::string file = std::string(1, static_cast<char>('a' + (path - &files.a))) + ".bin";
    *path = (files.dir / file).string();
    write_bytes(*path, tune_bytes(file, "Credit", repeated(TuneFrame{}, 4)));
  }
  return files;
}

// The title a tune read carries, unpadded.
std::string title_of(const ReadTune* read) {
  const std::string& title = read->tunes.at(0)->title;
  return title.substr(0, title.find_last_not_of(' ') + 1);
}

// Polls as a show frame does, until the thread has given what is asked for.
template <typename Poll>
auto awaited(Poll poll) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  for (;;) {
    if (auto got = poll(); got || std::chrono::steady_clock::now() > deadline) return got;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

TEST(TuneCollectionThreads, ListsAndReadsOffTheCallersThreadTheNextAhead) {
  const Files files = tune_files("reads");
  TuneCollection tunes(TuneReading::own_thread, "test");
  ASSERT_TRUE(tunes.start_with({files.dir.string()}));
  std::unique_ptr<TuneList> list = awaited([&] { return tunes.take_list(); });
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->files, (std::vector<std::string>{files.a, files.b, files.c}));
  const ReadTune* a = awaited([&] { return tunes.tune(files.a, files.b); });
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(title_of(a), "a.bin");
  const ReadTune* b = awaited([&] { return tunes.tune(files.b, files.c); });
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(title_of(b), "b.bin");
  tunes.retire(std::move(list));
}

TEST(TuneCollectionThreads, HandOversInQuickSuccessionMakeOneListAndADropDoesNot) {
  const Files files = tune_files("gathers");
  TuneCollection tunes(TuneReading::own_thread, "test");
  ASSERT_TRUE(tunes.start_with({files.a}, 10));
  const HandOverAnswer answer = tunes.hand_over({files.b, (files.dir / "gone.ym").string()}, 11);
  EXPECT_TRUE(answer.playable);
  EXPECT_EQ(answer.messages, (std::vector<std::string>{(files.dir / "gone.ym").string() +
                                                       ": cannot read the file"}));
  std::unique_ptr<TuneList> first = awaited([&] { return tunes.take_list(); });
  std::unique_ptr<TuneList> second = awaited([&] { return tunes.take_list(); });
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->files, (std::vector<std::string>{files.a}));
  EXPECT_FALSE(first->continues);
  EXPECT_EQ(second->files, (std::vector<std::string>{files.a, files.b}));
  EXPECT_TRUE(second->continues);

  // One launched earlier, coming later, goes first: the list plays from its start.
  tunes.hand_over({files.c}, 9);
  std::unique_ptr<TuneList> third = awaited([&] { return tunes.take_list(); });
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->files, (std::vector<std::string>{files.c, files.a, files.b}));
  EXPECT_FALSE(third->continues);

  tunes.drop({files.c});
  std::unique_ptr<TuneList> dropped = awaited([&] { return tunes.take_list(); });
  ASSERT_NE(dropped, nullptr);
  EXPECT_EQ(dropped->files, (std::vector<std::string>{files.c}));
  EXPECT_FALSE(dropped->continues);
}

TEST(TuneCollectionThreads, AHandOverOfNothingPlayableAnswersSoAndListsNothing) {
  const Files files = tune_files("nothing");
  TuneCollection tunes(TuneReading::own_thread, "test");
  const HandOverAnswer answer = tunes.hand_over({(files.dir / "gone.ym").string()}, 1);
  EXPECT_FALSE(answer.playable);
  EXPECT_EQ(answer.messages.size(), 1u);
  tunes.drop({files.a});
  std::unique_ptr<TuneList> list = awaited([&] { return tunes.take_list(); });
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->files, (std::vector<std::string>{files.a})) << "nothing came before the drop";
}

}  // namespace
}  // namespace volmira
