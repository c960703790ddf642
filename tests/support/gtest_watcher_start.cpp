// On Windows, GoogleTest keeps its per-thread state (the SCOPED_TRACE stack, the
// failure reporter) with a watcher thread started at the first use on each thread.
// A short test that uses it on the main thread starts the watcher moments before
// the process ends, and Wine (8.0, i386) kills a thread still in its start-up with
// a segmentation fault of the whole process, after the test has passed. So before
// the first test the main thread's watcher is started and waited for until it runs.

#include <gtest/gtest.h>
#include <windows.h>

#include <tlhelp32.h>  // after windows.h, whose types it uses

#include <algorithm>
#include <atomic>
#include <vector>

namespace {

// The threads that have run their start-up, by id, in the order they did.
constexpr int started_capacity = 256;
std::atomic<DWORD> started_ids[started_capacity];
std::atomic<int> started_count{0};

void NTAPI note_thread_start(PVOID, DWORD reason, PVOID) {
  if (reason != DLL_THREAD_ATTACH) return;
  const int slot = started_count.fetch_add(1);
  if (slot < started_capacity) started_ids[slot].store(GetCurrentThreadId());
}

bool has_started(DWORD id) {
  const int count = std::min(started_count.load(), started_capacity);
  for (int slot = 0; slot < count; ++slot) {
    if (started_ids[slot].load() == id) return true;
  }
  return false;
}

std::vector<DWORD> process_threads() {
  std::vector<DWORD> ids;
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return ids;
  THREADENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (bool more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
    if (entry.th32OwnerProcessID == GetCurrentProcessId()) ids.push_back(entry.th32ThreadID);
  }
  CloseHandle(snapshot);
  return ids;
}

class WatcherStart : public testing::Environment {
 public:
  void SetUp() override {
    const std::vector<DWORD> before = process_threads();
    { const testing::ScopedTrace first_use(__FILE__, __LINE__, "starts the watcher"); }
    for (DWORD id : process_threads()) {
      if (std::find(before.begin(), before.end(), id) != before.end()) continue;
      // Bounded: a watcher that never starts leaves the test to run as before.
      for (int waited_ms = 0; waited_ms < 10000 && !has_started(id); ++waited_ms) Sleep(1);
    }
  }
};

[[maybe_unused]] testing::Environment* const watcher_start =
    testing::AddGlobalTestEnvironment(new WatcherStart);

}  // namespace

// The executable's TLS callbacks run in each new thread once its start-up is done.
extern "C" __attribute__((section(".CRT$XLV"), used))
const PIMAGE_TLS_CALLBACK volmira_note_thread_start = note_thread_start;
