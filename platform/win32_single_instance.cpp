#include "platform/win32_single_instance.h"

#include <windows.h>

#include <string>

namespace volmira {
namespace {

// The running copy may still be starting: its window is looked for this long.
constexpr DWORD window_wait_ms = 5000;
constexpr DWORD window_poll_ms = 20;

HWND wait_for_window(const char* window_name) {
  for (DWORD waited = 0;; waited += window_poll_ms) {
    HWND window = FindWindowA(window_name, window_name);
    if (window != nullptr || waited >= window_wait_ms) return window;
    Sleep(window_poll_ms);
  }
}

}  // namespace

bool hand_over_to_running_copy(const char* window_name) {
  // Per session: another user's disk plays to that user.
  const std::string mutex_name = std::string("Local\\") + window_name;
  // Never closed: the mutex lasts as long as this process.
  CreateMutexA(nullptr, FALSE, mutex_name.c_str());
  if (GetLastError() != ERROR_ALREADY_EXISTS) return false;
  HWND window = wait_for_window(window_name);
  if (window != nullptr) {
    if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
    SetForegroundWindow(window);
  }
  return true;
}

}  // namespace volmira
