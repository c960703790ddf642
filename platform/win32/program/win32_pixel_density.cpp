#include "platform/win32/program/win32_pixel_density.h"

#include <windows.h>

#include <algorithm>

namespace volmira {
namespace {

constexpr UINT standard_dpi = 96;
constexpr int effective_dpi = 0;  // MDT_EFFECTIVE_DPI

using GetDpiForMonitorCall = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);

// The density of the whole screen, which is all that systems before Windows 8.1 know.
UINT system_dpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? static_cast<UINT>(dpi) : standard_dpi;
}

// The monitor's own density, from shcore where the system has it.
UINT monitor_dpi(HMONITOR monitor) {
  HMODULE shcore = LoadLibraryA("shcore.dll");
  if (shcore == nullptr) return system_dpi();
  const auto get_dpi = reinterpret_cast<GetDpiForMonitorCall>(
      reinterpret_cast<void*>(GetProcAddress(shcore, "GetDpiForMonitor")));
  UINT x = 0;
  UINT y = 0;
  const bool known = get_dpi != nullptr && get_dpi(monitor, effective_dpi, &x, &y) == S_OK;
  FreeLibrary(shcore);
  return known && x > 0 ? x : system_dpi();
}

}  // namespace

int32_t scale_for_density(uint32_t dpi) {
  return std::max(int32_t{1}, static_cast<int32_t>((dpi + standard_dpi / 2) / standard_dpi));
}

int32_t primary_monitor_scale(int32_t max_scale) {
  // The primary monitor holds the screen's origin.
  const HMONITOR primary = MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
  return std::clamp(scale_for_density(monitor_dpi(primary)), int32_t{1}, max_scale);
}

}  // namespace volmira
