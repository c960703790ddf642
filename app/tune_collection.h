#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/file_playlist.h"
#include "app/file_system_source.h"
#include "platform/file_source.h"
#include "platform/platform.h"
#include "show/tune_list.h"
#include "show/tune_supply.h"

namespace volmira {

// Where and when a collection lists and reads its files.
enum class TuneReading {
  // On a thread of its own, the next tune ahead: the show never waits on a file. The
  // source answers there and then.
  own_thread,
  // On the caller's thread when asked, the next tune only when it comes to play: for
  // the scripted runs, whose output must not depend on a thread's pace.
  there_and_then,
  // On the caller's thread as the source has the bytes, the next tune asked for
  // ahead: for the page, which has no threads, and whose browser reads the files in
  // its own time, told to the collection by pump().
  source_pace,
};

// The user's tune files, as the transport plays them: the files and folders given
// at start-up, dropped on the window or handed over are listed by their names and
// first bytes, and each tune is read whole when it comes to play, the next one
// ahead of its time, from its file source (hand-overs from the file system).
// Hand-overs (and the files given at start-up) that follow each other within
// `gathering` make one list, in the order their launches were started (a number
// that grows from launch to launch, the process id on Linux), as when the desktop
// starts one launch per file opened.
// Messages about the files go to stderr after the program's name, but for those
// handed over, which the answer carries.
class TuneCollection : public TuneSupply, public HandOverTaker {
 public:
  static constexpr std::chrono::milliseconds gathering{1000};

  TuneCollection(TuneReading reading, const char* program, FileSource& files = file_system());
  ~TuneCollection() override;
  TuneCollection(const TuneCollection&) = delete;
  TuneCollection& operator=(const TuneCollection&) = delete;

  // The files and folders given at start-up, to this launch; false when there are none.
  bool start_with(const std::vector<std::string>& paths, uint64_t launch = 0);
  // Files and folders dropped on the window: a new list, or, when none can play,
  // notices of why.
  void drop(const std::vector<std::string>& paths);
  // Files and folders dropped, listed as the source reads them: played when any can
  // play, and `answered` is told then which cannot (for a page that says so in a box
  // of its own).
  void drop_then(const std::vector<std::string>& paths,
                 std::function<void(const HandOverAnswer&)> answered);
  // From any thread, files handed over: listed there and then, and played (or added
  // to the list of those just handed over) when any can play.
  HandOverAnswer hand_over(const std::vector<std::string>& paths, uint64_t launch) override;

  // --- TuneSupply, on the main thread
  std::unique_ptr<TuneList> take_list() override;
  void retire(std::unique_ptr<TuneList> list) override;
  const ReadTune* tune(const std::string& file, const std::string& ahead) override;

  // Without a thread, between show frames: lists on, reads and frees as far as the
  // source has what is wanted; the source's owner calls it whenever more has come.
  void pump();

 private:
  using Clock = std::chrono::steady_clock;
  // Paths to list, or a list listed already, and whether it gathers with the last.
  struct Offer {
    std::vector<std::string> paths;
    std::unique_ptr<TuneList> listed;
    bool gathers = false;
    Clock::time_point at;
    uint64_t launch = 0;
    // Told when listed; then only a list with files is offered, and nothing reported.
    std::function<void(const HandOverAnswer&)> answered = nullptr;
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
  // Each of these does what it can of its work, with the lock held on entry and
  // exit but not while it lists, reads or frees; false when there was nothing it
  // could do without waiting on the source.
  bool list_on(std::unique_lock<std::mutex>& lock);
  bool read_on(std::unique_lock<std::mutex>& lock);
  bool free_retired(std::unique_lock<std::mutex>& lock);
  bool work_once(std::unique_lock<std::mutex>& lock);
  // While a listing waits on its source, the tunes found so far, posted each time
  // they have doubled, so that the first plays long before a folder's last is told.
  void post_so_far(const Offer& offer);
  void abandon_listing(std::unique_lock<std::mutex>& lock);
  // The offer listed: reported or answered, and posted.
  void listed(Offer& offer, std::unique_ptr<TuneList> list,
              const std::vector<std::string>& messages);
  void post(std::unique_ptr<TuneList> list, const Offer& offer);
  // The list gathered with those before it, in the order of their launches.
  void gather(TuneList& list, const Offer& offer);
  void report(const std::vector<std::string>& messages) const;
  // The thread's loop: offers, then reads, then what is to be freed.
  void run();
  bool has_work() const;
  // Whether the file is wanted and not yet read: the one the main thread waits for,
  // or, when the collection reads ahead, the one it will want next.
  bool to_read(const std::string& file, bool ahead) const;
  const Shelf* shelved(const std::string& file) const;
  // Reads a file and shelves it, taking off the shelf what is no longer wanted;
  // false while the source reads it.
  bool read_and_shelve(std::unique_lock<std::mutex>& lock, std::string file);

  const TuneReading reading_;
  const char* program_;
  FileSource& files_;
  mutable std::mutex mutex_;
  std::condition_variable work_;
  bool quit_ = false;
  std::deque<Offer> offers_;
  // The offer being listed, and its listing so far.
  Offer listing_offer_;
  std::unique_ptr<TuneListing> listing_;
  size_t posted_so_far_ = 0;
  // The first file of the list posted last: the files of the lists that continue
  // it are not forgotten when those before are freed.
  std::string posted_first_;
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
