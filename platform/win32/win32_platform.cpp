#include "platform/win32/win32_platform.h"

#include <shellapi.h>

#include <algorithm>
#include <cstring>
#include <thread>
#include <utility>

#include "platform/win32/program/win32_pixel_density.h"
#include "platform/win32/win32_box_alone.h"
#include "platform/win32/win32_resource_ids.h"
#include "platform/win32/win32_utf8.h"

namespace volmira {

namespace {

// The window procedure reaches the platform through this: the system calls it
// with no room for more than the window's own arguments.
Win32Platform* instance = nullptr;

constexpr DWORD window_class_style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
constexpr DWORD window_style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN;

// Only the process with the foreground right may take the foreground: a window
// behind another one comes to the front once the program the user just started
// has passed the right on. It is also put on top of the others itself, which the
// foreground alone does not do under Wine.
void come_to_front(HWND window) {
  if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
  SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetForegroundWindow(window);
}

// Bit 30 of a key message's second parameter: the key was already down.
constexpr LPARAM key_was_down = LPARAM{1} << 30;

}  // namespace

Win32Platform::Win32Platform(SoundDevice& sound_device) : sound_device(sound_device) {
  instance = this;
  // Sleep(1) gives up the processor for about a millisecond only at the finest
  // timer resolution; at the default one it lasts a whole timer period.
  timeBeginPeriod(1);
}

LRESULT CALLBACK Win32Platform::window_procedure(HWND window, UINT message, WPARAM first,
                                                 LPARAM second) {
  return instance->answer(window, message, first, second);
}

// Results as the application gives them: key presses, mouse moves and every
// other message also get the system's default handling. A paint is validated
// here and drawn when the application presents the frame.
LRESULT Win32Platform::answer(HWND handle, UINT message, WPARAM first, LPARAM second) {
  const auto position = static_cast<uint32_t>(second);
  switch (message) {
    case WM_PAINT:
      ValidateRect(handle, nullptr);
      keep({MessageKind::paint});
      return 0;
    case WM_CLOSE:
      keep({MessageKind::close});
      return 0;
    case WM_ACTIVATEAPP:
      keep({MessageKind::activate_app, first != 0 ? 1u : 0u});
      return 0;
    case WM_ERASEBKGND:
      keep({MessageKind::erase_background});
      return 0;
    case WM_DPICHANGED:
      // The window went to a monitor of another density: the scaled window resizes
      // itself to it at the next message, instead of the size the system suggests.
      density = scale_for_density(LOWORD(first));
      keep({MessageKind::other});
      return 0;
    case WM_LBUTTONDOWN:
      keep({MessageKind::left_button_down, 0, position});
      return 0;
    case WM_LBUTTONUP:
      keep({MessageKind::left_button_up, 0, position});
      return 0;
    case WM_KEYDOWN:
      if ((second & key_was_down) == 0)
        keep({MessageKind::key_down, virtual_key_code(static_cast<uint32_t>(first))});
      break;
    case WM_MOUSEMOVE:
      keep({MessageKind::mouse_move, 0, position});
      break;
    case WM_DROPFILES:
      take_drop(reinterpret_cast<HDROP>(first));
      keep({MessageKind::files_dropped});
      return 0;
    case WM_COPYDATA:
      if (!take_handed_files(*reinterpret_cast<const COPYDATASTRUCT*>(second))) break;
      come_to_front(handle);
      return TRUE;
    default:
      keep({MessageKind::other});
      break;
  }
  return DefWindowProcA(handle, message, first, second);
}

void Win32Platform::take_drop(HDROP drop) {
  dropped.clear();
  const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    std::wstring path(DragQueryFileW(drop, i, nullptr, 0), L'\0');
    DragQueryFileW(drop, i, path.data(), static_cast<UINT>(path.size() + 1));
    dropped.push_back(utf8_of(path.c_str()));
  }
  DragFinish(drop);
}

// Any process may send this: the paths are read within the bytes it gave, and a
// last path without its 0 byte is left out. A hand-over of no files may come
// without bytes. The files are listed off the window's thread, so that a folder
// handed over does not stop the show; the taker gathers those of launches started
// together in the order of their launches, whichever comes first.
bool Win32Platform::take_handed_files(const COPYDATASTRUCT& data) {
  if (data.dwData != handed_files_mark || (data.lpData == nullptr && data.cbData != 0))
    return false;
  const auto* bytes = static_cast<const unsigned char*>(data.lpData);
  constexpr size_t launch_bytes = sizeof(uint64_t);
  if (data.cbData < launch_bytes) return true;
  uint64_t launch = 0;
  for (size_t i = 0; i < launch_bytes; ++i) launch |= uint64_t{bytes[i]} << (8 * i);
  std::vector<std::string> files;
  size_t start = launch_bytes;
  for (size_t i = launch_bytes; i < data.cbData; ++i) {
    if (bytes[i] != '\0') continue;
    if (i > start) files.emplace_back(reinterpret_cast<const char*>(bytes) + start, i - start);
    start = i + 1;
  }
  if (files.empty() || hand_over_taker == nullptr) return true;
  std::thread([taker = hand_over_taker, files = std::move(files), launch] {
    taker->hand_over(files, launch);
  }).detach();
  return true;
}

std::vector<std::string> Win32Platform::take_dropped_paths() {
  return std::exchange(dropped, {});
}

uint64_t launch_order_of(HANDLE process) {
  FILETIME created{}, ended{}, kernel{}, user{};
  if (!GetProcessTimes(process, &created, &ended, &kernel, &user)) return 0;
  return uint64_t{created.dwHighDateTime} << 32 | created.dwLowDateTime;
}

uint64_t launch_order_of_this_process() {
  return launch_order_of(GetCurrentProcess());
}

// Runs of other messages count as one: all the application does with one is act
// on its close and minimise requests.
void Win32Platform::keep(const Message& message) {
  if (kept_count > 0 && message.kind == MessageKind::other) {
    const Message& last = kept[(kept_first + kept_count - 1) % kept_capacity];
    if (last.kind == MessageKind::other) return;
  }
  if (kept_count == kept_capacity) return;
  kept[(kept_first + kept_count) % kept_capacity] = message;
  ++kept_count;
}

bool Win32Platform::take_kept(Message& message) {
  if (kept_count == 0) return false;
  message = kept[kept_first];
  kept_first = (kept_first + 1) % kept_capacity;
  --kept_count;
  return true;
}

namespace {

// The executable's icon at the size the system asks for, picked from the icon
// group's sizes; the system's own icon for a program that has none.
HICON program_icon(int width_metric, int height_metric) {
  auto* icon = static_cast<HICON>(
      LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(program_icon_resource), IMAGE_ICON,
                 GetSystemMetrics(width_metric), GetSystemMetrics(height_metric), 0));
  return icon != nullptr ? icon : LoadIconA(nullptr, IDI_APPLICATION);
}

}  // namespace

bool Win32Platform::register_window_class(const char* class_name) {
  WNDCLASSEXA window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.style = window_class_style;
  window_class.lpfnWndProc = window_procedure;
  window_class.hInstance = GetModuleHandleA(nullptr);
  window_class.hIcon = program_icon(SM_CXICON, SM_CYICON);
  window_class.hIconSm = program_icon(SM_CXSMICON, SM_CYSMICON);
  window_class.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  window_class.lpszClassName = class_name;
  return RegisterClassExA(&window_class) != 0;
}

Point Win32Platform::screen_size() {
  return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

// A 32-bit top-down DIB section (a negative height puts row 0 at the top) in a
// memory DC: its pixels are little-endian 0x00RRGGBB words, as the application
// draws them.
void Win32Platform::build_surface(int32_t surface_width, int32_t surface_height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = surface_width;
  info.bmiHeader.biHeight = -surface_height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  HDC screen_dc = CreateCompatibleDC(nullptr);
  HBITMAP dib_section = CreateDIBSection(screen_dc, &info, DIB_RGB_COLORS, &dib_pixels, nullptr, 0);
  memory_dc = CreateCompatibleDC(nullptr);
  SelectObject(memory_dc, dib_section);
  DeleteDC(screen_dc);
}

bool Win32Platform::create_window(const char* title, Point origin, int32_t window_width,
                                  int32_t window_height) {
  width = window_width;
  height = window_height;
  build_surface(width, height);
  window = CreateWindowExA(0, title, title, window_style, origin.x, origin.y, width, height,
                           nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  if (window != nullptr) DragAcceptFiles(window, TRUE);
  return window != nullptr;
}

bool Win32Platform::peek_message(Message& message) {
  if (take_kept(message)) return true;
  MSG queued;
  while (PeekMessageA(&queued, nullptr, 0, 0, PM_REMOVE)) {
    if (queued.message == WM_QUIT) {
      message = {MessageKind::quit};
      return true;
    }
    TranslateMessage(&queued);
    DispatchMessageA(&queued);
    if (take_kept(message)) return true;
  }
  return false;
}

void Win32Platform::wait_for_message(uint32_t timeout_ms) {
  MsgWaitForMultipleObjectsEx(0, nullptr, timeout_ms, QS_ALLINPUT & ~QS_PAINT, MWMO_INPUTAVAILABLE);
}

void Win32Platform::present(const uint32_t* pixels, int32_t frame_width, int32_t frame_height) {
  if (dib_pixels == nullptr) return;
  std::memcpy(dib_pixels, pixels, static_cast<size_t>(frame_width) * frame_height * 4);
  HDC window_dc = GetDC(window);
  BitBlt(window_dc, 0, 0, frame_width, frame_height, memory_dc, 0, 0, SRCCOPY);
  ReleaseDC(window, window_dc);
}

// A new surface of the new size; the old one is released, and the window keeps its
// centre.
void Win32Platform::resize_window(int32_t new_width, int32_t new_height) {
  RECT rectangle{};
  GetWindowRect(window, &rectangle);
  HDC old_dc = memory_dc;
  HGDIOBJ old_section = GetCurrentObject(old_dc, OBJ_BITMAP);
  build_surface(new_width, new_height);
  DeleteDC(old_dc);
  DeleteObject(old_section);
  SetWindowPos(window, nullptr, rectangle.left + ((width - new_width) >> 1),
               rectangle.top + ((height - new_height) >> 1), new_width, new_height,
               SWP_NOZORDER | SWP_NOACTIVATE);
  width = new_width;
  height = new_height;
}

void Win32Platform::show_window() {
  minimize_done = false;
  ShowWindow(window, SW_SHOW);
}

void Win32Platform::minimize_window() {
  if (minimize_done) return;
  minimize_done = true;
  ShowWindow(window, SW_MINIMIZE);
}

Point Win32Platform::window_origin() {
  RECT rectangle{};
  GetWindowRect(window, &rectangle);
  return {rectangle.left, rectangle.top};
}

Point Win32Platform::client_to_screen(Point client) {
  POINT point{client.x, client.y};
  ClientToScreen(window, &point);
  return {point.x, point.y};
}

Point Win32Platform::cursor_position() {
  POINT point{};
  GetCursorPos(&point);
  return {point.x, point.y};
}

void Win32Platform::move_window(Point origin) {
  MoveWindow(window, origin.x, origin.y, width, height, TRUE);
}

int64_t Win32Platform::counter_frequency() {
  LARGE_INTEGER frequency{};
  if (!QueryPerformanceFrequency(&frequency)) return 0;
  return frequency.QuadPart;
}

void Win32Platform::message_box(const char* text, const char* caption) {
  show_box_alone(text, caption);
}

}  // namespace volmira
