#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "show/tune_list.h"
#include "show/tune_supply.h"

namespace volmira {

// The user's tune files, as the transport plays them: the files and folders given
// at start-up, dropped on the window or handed over are listed by their names and
// first bytes, and each tune is read whole when it comes to play, the next one
// ahead of its time. Threaded, it lists and reads on a thread of its own, so that
// the show never waits on a file; otherwise it does so there and then, on the
// caller's thread (for the page, which has no threads, and the scripted runs, whose
// output must not depend on a thread's pace). Hand-overs (and the files given at
// start-up) that follow each other within `gathering` make one list, in the order
// their launches were started (a number that grows from launch to launch, the
// process id on Linux), as when the desktop starts one launch per file opened.
// Messages about the files go to stderr after the program's name, but for those
// handed over, which the answer carries.
class TuneCollection : public TuneSupply, public HandOverTaker {
 public:
  static constexpr std::chrono::milliseconds gathering{1000};

  TuneCollection(bool threaded, const char* program);
  ~TuneCollection() override;
  TuneCollection(const TuneCollection&) = delete;
  TuneCollection& operator=(const TuneCollection&) = delete;

  // The files and folders given at start-up, to this launch; false when there are none.
  bool start_with(const std::vector<std::string>& paths, uint64_t launch = 0);
  // Files and folders dropped on the window: a new list, or, when none can play,
  // notices of why.
  void drop(const std::vector<std::string>& paths);
  // Files and folders dropped, listed there and then: played when any can play, and
  // the answer says which cannot (for a page that says so in a box of its own).
  HandOverAnswer drop_listed(const std::vector<std::string>& paths);
  // From any thread, files handed over: listed there and then, and played (or added
  // to the list of those just handed over) when any can play.
  HandOverAnswer hand_over(const std::vector<std::string>& paths, uint64_t launch) override;

  // --- TuneSupply, on the main thread
  std::unique_ptr<TuneList> take_list() override;
  void retire(std::unique_ptr<TuneList> list) override;
  const ReadTune* tune(const std::string& file, const std::string& ahead) override;

 private:
  using Clock = std::chrono::steady_clock;
  // Paths to list, or a list listed already, and whether it gathers with the last.
  struct Offer {
    std::vector<std::string> paths;
    std::unique_ptr<TuneList> listed;
    bool gathers = false;
    Clock::time_point at;
    uint64_t launch = 0;
  };
  struct Gathered {
    uint64_t launch;
    std::vector<std::string> files;
  };
  struct Shelf {
    std::string file;
    std::unique_ptr<ReadTune> tune;
  };

  void offer(Offer offer);
  // Lists on the caller's thread and offers the list when any file can play.
  HandOverAnswer listed_here(const std::vector<std::string>& paths, bool gathers, uint64_t launch);
  void list(Offer& offer);
  void post(std::unique_ptr<TuneList> list, const Offer& offer);
  // The list gathered with those before it, in the order of their launches.
  void gather(TuneList& list, const Offer& offer);
  void report(const std::vector<std::string>& messages) const;
  // The thread's loop: offers, then reads, then what is to be freed.
  void run();
  bool has_work() const;
  // The file the main thread waits for or will want next, not yet read; empty for none.
  const std::string* file_to_read() const;
  const Shelf* shelved(const std::string& file) const;
  // Reads a file and shelves it, taking off the shelf what is no longer wanted.
  void read_and_shelve(std::unique_lock<std::mutex>& lock, std::string file);

  const bool threaded_;
  const char* program_;
  mutable std::mutex mutex_;
  std::condition_variable work_;
  bool quit_ = false;
  std::deque<Offer> offers_;
  std::vector<std::unique_ptr<TuneList>> listed_;
  std::vector<std::unique_ptr<TuneList>> retired_;
  std::vector<Shelf> shelves_;
  // What the main thread asked for last, and the tune it was given; their
  // capacity is reserved, so that a show frame's request allocates nothing.
  std::string wanted_;
  std::string ahead_;
  std::string in_use_;
  // The lists gathered so far, and when the last offer came.
  std::vector<Gathered> gathered_;
  Clock::time_point gathered_at_;
  std::thread thread_;
};

}  // namespace volmira
