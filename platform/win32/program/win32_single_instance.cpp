#include "platform/win32/program/win32_single_instance.h"

#include <windows.h>

#include <string>

#include "platform/win32/win32_platform.h"
#include "platform/win32/win32_utf8.h"

namespace volmira {
namespace {

// The running copy may still be starting: its window is looked for this long.
constexpr DWORD window_wait_ms = 5000;
constexpr DWORD window_poll_ms = 20;
constexpr UINT handing_wait_ms = 5000;

HWND wait_for_window(const char* window_name) {
  for (DWORD waited = 0;; waited += window_poll_ms) {
    HWND window = FindWindowA(window_name, window_name);
    if (window != nullptr || waited >= window_wait_ms) return window;
    Sleep(window_poll_ms);
  }
}

// The running copy has a working folder of its own: paths go to it whole.
std::string full_path(const std::string& path) {
  const int length = MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, nullptr, 0);
  if (length <= 0) return path;
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, wide.data(), length);
  const DWORD full_length = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (full_length == 0) return path;
  std::wstring full(full_length, L'\0');
  if (GetFullPathNameW(wide.c_str(), full_length, full.data(), nullptr) == 0) return path;
  return utf8_of(full.c_str());
}

// Sent, not posted, so that the bytes live until the window has read them; a copy
// that does not answer is not waited for long. Only the window's own process may
// bring it to the front: this one lets it.
void hand_over(HWND window, const std::vector<std::string>& files) {
  DWORD running_process = 0;
  GetWindowThreadProcessId(window, &running_process);
  AllowSetForegroundWindow(running_process);
  std::string paths;
  const uint64_t launch = launch_order_of_this_process();
  for (size_t i = 0; i < sizeof launch; ++i) paths.push_back(static_cast<char>(launch >> (8 * i)));
  for (const std::string& file : files) paths.append(full_path(file)).push_back('\0');
  COPYDATASTRUCT data{handed_files_mark, static_cast<DWORD>(paths.size()), paths.data()};
  DWORD_PTR result = 0;
  SendMessageTimeoutA(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG,
                      handing_wait_ms, &result);
}

}  // namespace

bool another_copy_runs(const char* window_name) {
  // Per session: another user's disk plays to that user.
  const std::string mutex_name = std::string("Local\\") + window_name;
  // Never closed: the mutex lasts as long as this process.
  CreateMutexA(nullptr, FALSE, mutex_name.c_str());
  return GetLastError() == ERROR_ALREADY_EXISTS;
}

void hand_over_to_running_copy(const char* window_name, const std::vector<std::string>& files) {
  HWND window = wait_for_window(window_name);
  if (window != nullptr) hand_over(window, files);
}

}  // namespace volmira
