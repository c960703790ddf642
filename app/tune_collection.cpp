#include "app/tune_collection.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "app/file_playlist.h"

namespace volmira {
namespace {

// Longer than any path a file system takes, so that assigning one never allocates.
constexpr size_t path_capacity = 4096;
// Lists let go of between two turns of the thread.
constexpr size_t retired_capacity = 16;

}  // namespace

TuneCollection::TuneCollection(bool threaded, const char* program)
    : threaded_(threaded), program_(program) {
  for (std::string* path : {&wanted_, &ahead_, &in_use_}) path->reserve(path_capacity);
  retired_.reserve(retired_capacity);
  listed_.reserve(retired_capacity);
  if (threaded_) thread_ = std::thread([this] { run(); });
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

HandOverAnswer TuneCollection::drop_listed(const std::vector<std::string>& paths) {
  return listed_here(paths, false, 0);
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

// Without a thread, the lists let go of since the last offer are freed here, between
// show frames.
void TuneCollection::offer(Offer offer) {
  if (!threaded_) {
    retired_.clear();
    list(offer);
    return;
  }
  {
    std::lock_guard lock(mutex_);
    offers_.push_back(std::move(offer));
  }
  work_.notify_one();
}

void TuneCollection::list(Offer& offer) {
  std::unique_ptr<TuneList> listed = std::move(offer.listed);
  if (!listed) {
    std::vector<std::string> messages;
    listed = file_playlist(offer.paths, messages);
    report(messages);
  }
  if (listed) post(std::move(listed), offer);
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

const ReadTune* TuneCollection::tune(const std::string& file, const std::string& ahead) {
  std::lock_guard lock(mutex_);
  if (!threaded_) {
    // Read there and then; the tune it replaces is no longer played.
    if (shelved(file) == nullptr) {
      shelves_.clear();
      std::vector<std::string> messages;
      shelves_.push_back({file, std::make_unique<ReadTune>(read_file_tune(file, messages))});
      report(messages);
    }
    return shelves_.back().tune.get();
  }
  wanted_.assign(file);
  ahead_.assign(ahead);
  const Shelf* shelf = shelved(file);
  if (shelf == nullptr) {
    work_.notify_one();
    return nullptr;
  }
  in_use_.assign(file);
  // The file ahead may want reading now.
  work_.notify_one();
  return shelf->tune.get();
}

const TuneCollection::Shelf* TuneCollection::shelved(const std::string& file) const {
  for (const Shelf& shelf : shelves_) {
    if (shelf.file == file) return &shelf;
  }
  return nullptr;
}

const std::string* TuneCollection::file_to_read() const {
  for (const std::string* file : {&wanted_, &ahead_}) {
    if (!file->empty() && shelved(*file) == nullptr) return file;
  }
  return nullptr;
}

bool TuneCollection::has_work() const {
  return !offers_.empty() || file_to_read() != nullptr || !retired_.empty();
}

void TuneCollection::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    work_.wait(lock, [this] { return quit_ || has_work(); });
    if (quit_) return;
    if (!offers_.empty()) {
      Offer offer = std::move(offers_.front());
      offers_.pop_front();
      lock.unlock();
      list(offer);
      lock.lock();
    } else if (const std::string* file = file_to_read()) {
      read_and_shelve(lock, *file);
    } else {
      // The main thread's next retire finds room without allocating.
      std::vector<std::unique_ptr<TuneList>> freed;
      freed.reserve(retired_capacity);
      freed.swap(retired_);
      lock.unlock();
      freed.clear();
      lock.lock();
    }
  }
}

void TuneCollection::read_and_shelve(std::unique_lock<std::mutex>& lock, std::string file) {
  lock.unlock();
  std::vector<std::string> messages;
  auto tune = std::make_unique<ReadTune>(read_file_tune(file, messages));
  report(messages);
  std::vector<Shelf> unwanted;
  lock.lock();
  for (auto it = shelves_.begin(); it != shelves_.end();) {
    const bool wanted = it->file == in_use_ || it->file == wanted_ || it->file == ahead_;
    if (wanted) {
      ++it;
    } else {
      unwanted.push_back(std::move(*it));
      it = shelves_.erase(it);
    }
  }
  shelves_.push_back({std::move(file), std::move(tune)});
  lock.unlock();
  unwanted.clear();
  lock.lock();
}

}  // namespace volmira
