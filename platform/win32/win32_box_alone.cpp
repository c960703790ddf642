#include "platform/win32/win32_box_alone.h"

#include <windows.h>

namespace volmira {
namespace {

BOOL CALLBACK hide_window(HWND window, LPARAM) {
  ShowWindow(window, SW_HIDE);
  return TRUE;
}

}  // namespace

void show_box_alone(const char* text, const char* caption) {
  EnumThreadWindows(GetCurrentThreadId(), hide_window, 0);
  MessageBoxA(nullptr, text, caption, MB_OK | MB_SETFOREGROUND);
}

}  // namespace volmira
