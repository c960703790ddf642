#include "platform/win32/program/win32_answer_output.h"

#include <windows.h>

namespace volmira {
namespace {

bool usable(HANDLE handle) {
  return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

HANDLE parent_console() {
  if (!AttachConsole(ATTACH_PARENT_PROCESS)) return INVALID_HANDLE_VALUE;
  return CreateFileA("CONOUT$", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                     OPEN_EXISTING, 0, nullptr);
}

bool write_all(HANDLE handle, const std::string& text) {
  DWORD written = 0;
  return WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
         written == text.size();
}

}  // namespace

void write_answer(const std::string& text, bool to_error, const char* caption) {
  HANDLE handle = GetStdHandle(to_error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
  if (usable(handle) && write_all(handle, text)) return;
  handle = parent_console();
  if (usable(handle) && write_all(handle, text)) return;
  MessageBoxA(nullptr, text.c_str(), caption,
              MB_OK | (to_error ? MB_ICONERROR : MB_ICONINFORMATION));
}

}  // namespace volmira
