#include "app/tune_collection.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace volmira {
namespace {

// Longer than any path a file system takes, so that assigning one never allocates.
constexpr size_t path_capacity = 4096;
// Lists let go of between two turns of the thread.
constexpr size_t retired_capacity = 16;

}  // namespace

TuneCollection::TuneCollection(TuneReading reading, const char* program, FileSource& files)
    : reading_(reading), program_(program), files_(files) {
  for (std::string* path : {&wanted_, &ahead_, &in_use_}) path->reserve(path_capacity);
  retired_.reserve(retired_capacity);
  listed_.reserve(retired_capacity);
  if (reading_ == TuneReading::own_thread) thread_ = std::thread([this] { run(); });
}

TuneCollection::~TuneCollection() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
  }
  work_.notify_one();
  thread_.join();
}

bool TuneCollection::start_with(const std::vector<std::string>& paths, uint64_t launch) {
  if (paths.empty()) return false;
  offer({paths, nullptr, true, Clock::now(), launch});
  return true;
}

void TuneCollection::drop(const std::vector<std::string>& paths) {
  offer({paths, nullptr, false, Clock::now()});
}

void TuneCollection::drop_then(const std::vector<std::string>& paths,
                               std::function<void(const HandOverAnswer&)> answered) {
  offer({paths, nullptr, false, Clock::now(), 0, std::move(answered)});
}

HandOverAnswer TuneCollection::hand_over(const std::vector<std::string>& paths, uint64_t launch) {
  return listed_here(paths, true, launch);
}

HandOverAnswer TuneCollection::listed_here(const std::vector<std::string>& paths, bool gathers,
                                           uint64_t launch) {
  HandOverAnswer answer;
  std::unique_ptr<TuneList> list = file_playlist(paths, answer.messages);
  answer.playable = list && !list->files.empty();
  if (answer.playable) offer({{}, std::move(list), gathers, Clock::now(), launch});
  return answer;
}

void TuneCollection::offer(Offer offer) {
  {
    std::lock_guard lock(mutex_);
    offers_.push_back(std::move(offer));
  }
  if (reading_ == TuneReading::own_thread) {
    work_.notify_one();
  } else {
    pump();
  }
}

void TuneCollection::pump() {
  std::unique_lock lock(mutex_);
  while (has_work() && work_once(lock)) {
  }
}

bool TuneCollection::work_once(std::unique_lock<std::mutex>& lock) {
  return list_on(lock) || read_on(lock) || free_retired(lock);
}

// One offer is listed at a time, in the order they came; a drop still waiting on
// its source gives way to the next offer, as the newer drop would replace it.
bool TuneCollection::list_on(std::unique_lock<std::mutex>& lock) {
  if (listing_ && !offers_.empty() && !listing_offer_.gathers) abandon_listing(lock);
  if (!listing_) {
    if (offers_.empty()) return false;
    listing_offer_ = std::move(offers_.front());
    offers_.pop_front();
    lock.unlock();
    if (listing_offer_.listed) {
      post(std::move(listing_offer_.listed), listing_offer_);
      lock.lock();
      return true;
    }
    auto listing = std::make_unique<TuneListing>(listing_offer_.paths, files_);
    lock.lock();
    listing_ = std::move(listing);
    posted_so_far_ = 0;
  }
  lock.unlock();
  const bool done = listing_->list_on();
  std::vector<std::string> messages;
  std::unique_ptr<TuneList> list = done ? listing_->take(messages) : nullptr;
  if (done) {
    list->continues = posted_so_far_ > 0;
    listed(listing_offer_, std::move(list), messages);
  } else {
    post_so_far(listing_offer_);
  }
  lock.lock();
  if (done) listing_.reset();
  return done;
}

// The files of a drop none of whose tunes were posted are forgotten at once; those
// of one posted are once its list is let go of.
void TuneCollection::abandon_listing(std::unique_lock<std::mutex>& lock) {
  std::unique_ptr<TuneListing> abandoned = std::move(listing_);
  lock.unlock();
  if (posted_so_far_ == 0 && !listing_offer_.paths.empty()) {
    files_.forget(listing_offer_.paths.front());
  }
  abandoned.reset();
  lock.lock();
}

void TuneCollection::post_so_far(const Offer& offer) {
  const std::vector<std::string>& files = listing_->listed();
  if (files.empty() || files.size() < 2 * posted_so_far_) return;
  auto list = std::make_unique<TuneList>();
  list->files = files;
  list->unplayable.assign(files.size(), 0);
  list->continues = posted_so_far_ > 0;
  posted_so_far_ = files.size();
  post(std::move(list), offer);
}

void TuneCollection::listed(Offer& offer, std::unique_ptr<TuneList> list,
                            const std::vector<std::string>& messages) {
  if (offer.paths.empty()) return;
  if (!offer.answered) {
    report(messages);
    return post(std::move(list), offer);
  }
  HandOverAnswer answer{!list->files.empty(), messages};
  if (answer.playable) {
    post(std::move(list), offer);
  } else if (!offer.paths.empty()) {
    files_.forget(offer.paths.front());
  }
  offer.answered(answer);
}

// Only one lists at a time, the thread or, without one, the caller: the gathered
// lists are theirs alone.
void TuneCollection::post(std::unique_ptr<TuneList> list, const Offer& offer) {
  if (!list->files.empty()) {
    if (offer.gathers) {
      gather(*list, offer);
    } else {
      gathered_.clear();
    }
  }
  std::lock_guard lock(mutex_);
  if (!list->files.empty()) posted_first_ = list->files.front();
  listed_.push_back(std::move(list));
}

// A list that comes within `gathering` of the last joins those gathered, in the order
// of their launches; it continues the list playing when its launch was the latest.
void TuneCollection::gather(TuneList& list, const Offer& offer) {
  if (offer.at - gathered_at_ > gathering) gathered_.clear();
  gathered_at_ = offer.at;
  const auto later = std::find_if(gathered_.begin(), gathered_.end(), [&](const Gathered& other) {
    return other.launch > offer.launch;
  });
  list.continues = !gathered_.empty() && later == gathered_.end();
  gathered_.insert(later, {offer.launch, list.files});
  if (gathered_.size() == 1) return;
  list.files.clear();
  for (const Gathered& one : gathered_) {
    list.files.insert(list.files.end(), one.files.begin(), one.files.end());
  }
  list.unplayable.assign(list.files.size(), 0);
}

void TuneCollection::report(const std::vector<std::string>& messages) const {
  for (const std::string& message : messages)
    std::fprintf(stderr, "%s: %s\n", program_, message.c_str());
}

// The lock is held only to move what the thread has made or freed: it never reads
// or frees under it.
std::unique_ptr<TuneList> TuneCollection::take_list() {
  std::lock_guard lock(mutex_);
  if (listed_.empty()) return nullptr;
  std::unique_ptr<TuneList> list = std::move(listed_.front());
  listed_.erase(listed_.begin());
  return list;
}

void TuneCollection::retire(std::unique_ptr<TuneList> list) {
  {
    std::lock_guard lock(mutex_);
    retired_.push_back(std::move(list));
  }
  work_.notify_one();
}

// Without a thread the reads are made here, in the show frame: there and then, or,
// at the source's pace, only asked for, as the source is pumped when they have come.
const ReadTune* TuneCollection::tune(const std::string& file, const std::string& ahead) {
  std::unique_lock lock(mutex_);
  wanted_.assign(file);
  ahead_.assign(ahead);
  if (reading_ != TuneReading::own_thread) {
    while (read_on(lock)) {
    }
  }
  const Shelf* shelf = shelved(file);
  if (shelf != nullptr) in_use_.assign(file);
  // The file wanted, or the one ahead, may want reading now.
  work_.notify_one();
  return shelf != nullptr ? shelf->tune.get() : nullptr;
}

const TuneCollection::Shelf* TuneCollection::shelved(const std::string& file) const {
  for (const Shelf& shelf : shelves_) {
    if (shelf.file == file) return &shelf;
  }
  return nullptr;
}

bool TuneCollection::to_read(const std::string& file, bool ahead) const {
  if (file.empty() || shelved(file) != nullptr) return false;
  return !ahead || reading_ != TuneReading::there_and_then;
}

bool TuneCollection::has_work() const {
  return !offers_.empty() || listing_ || to_read(wanted_, false) || to_read(ahead_, true) ||
         !retired_.empty();
}

bool TuneCollection::read_on(std::unique_lock<std::mutex>& lock) {
  return (to_read(wanted_, false) && read_and_shelve(lock, wanted_)) ||
         (to_read(ahead_, true) && read_and_shelve(lock, ahead_));
}

// The source is let go of the files of the lists freed.
bool TuneCollection::free_retired(std::unique_lock<std::mutex>& lock) {
  if (retired_.empty()) return false;
  // The main thread's next retire finds room without allocating.
  std::vector<std::unique_ptr<TuneList>> freed;
  freed.reserve(retired_capacity);
  freed.swap(retired_);
  lock.unlock();
  for (const std::unique_ptr<TuneList>& list : freed) {
    if (!list->files.empty() && list->files.front() != posted_first_) {
      files_.forget(list->files.front());
    }
  }
  freed.clear();
  lock.lock();
  return true;
}

void TuneCollection::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    work_.wait(lock, [this] { return quit_ || has_work(); });
    if (quit_) return;
    work_once(lock);
  }
}

bool TuneCollection::read_and_shelve(std::unique_lock<std::mutex>& lock, std::string file) {
  lock.unlock();
  std::vector<std::string> messages;
  std::optional<ReadTune> read = read_file_tune(file, files_, messages);
  report(messages);
  std::vector<Shelf> unwanted;
  lock.lock();
  if (!read) return false;
  for (auto it = shelves_.begin(); it != shelves_.end();) {
    const bool wanted = it->file == in_use_ || it->file == wanted_ || it->file == ahead_;
    if (wanted) {
      ++it;
    } else {
      unwanted.push_back(std::move(*it));
      it = shelves_.erase(it);
    }
  }
  shelves_.push_back({std::move(file), std::make_unique<ReadTune>(std::move(*read))});
  lock.unlock();
  unwanted.clear();
  lock.lock();
  return true;
}

}  // namespace volmira
