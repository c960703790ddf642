// What the Windows program's platform costs with none of its own work: a bare Win32
// program with the same borderless window and 32-bit DIB section, the same loop
// (every queued message, an invalidation, a wait for input of at most the show's
// 6 ms pacing, a paint at every turn copying the whole picture), the same timer
// resolution and the same waveOut device, fed silence from a time-critical thread
// in six 20 ms buffers, at most five queued. Run beside volmira.exe under Wine, its
// CPU use is the floor under the program's own.
//   platform_floor.exe
// Runs until it is closed or killed.
#include <windows.h>

#include <array>
#include <cstdint>
#include <cstring>

namespace {

constexpr int window_width = 286;
constexpr int window_height = 236;
constexpr DWORD frame_interval_ms = 6;
constexpr DWORD sample_rate = 44100;
constexpr int buffer_count = 6;
constexpr int queued_at_most = 5;
constexpr DWORD buffer_bytes = 882 * 4;  // one tune frame, 20 ms

HDC memory_dc = nullptr;
uint32_t* dib_pixels = nullptr;
std::array<uint32_t, window_width * window_height> picture{};

LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM first, LPARAM second) {
  switch (message) {
    case WM_PAINT:
      ValidateRect(window, nullptr);
      return 0;
    case WM_CLOSE:
      PostQuitMessage(0);
      return 0;
    case WM_ERASEBKGND:
      return 0;
    default:
      return DefWindowProcA(window, message, first, second);
  }
}

void build_surface() {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = window_width;
  info.bmiHeader.biHeight = -window_height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* pixels = nullptr;
  HBITMAP section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
  memory_dc = CreateCompatibleDC(nullptr);
  SelectObject(memory_dc, section);
  dib_pixels = static_cast<uint32_t*>(pixels);
}

HWND create_window() {
  WNDCLASSEXA window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
  window_class.lpfnWndProc = window_procedure;
  window_class.hInstance = GetModuleHandleA(nullptr);
  window_class.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  window_class.lpszClassName = "Platform floor";
  RegisterClassExA(&window_class);
  const int left = (GetSystemMetrics(SM_CXSCREEN) - window_width) >> 1;
  const int top = (GetSystemMetrics(SM_CYSCREEN) - window_height) >> 1;
  return CreateWindowExA(0, "Platform floor", "Platform floor",
                         WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, left, top, window_width,
                         window_height, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
}

// A changing picture, so that every paint carries new pixels.
void paint(HWND window) {
  picture[GetTickCount() % picture.size()] ^= 0x00FFFFFF;
  std::memcpy(dib_pixels, picture.data(), sizeof picture);
  HDC window_dc = GetDC(window);
  BitBlt(window_dc, 0, 0, window_width, window_height, memory_dc, 0, 0, SRCCOPY);
  ReleaseDC(window, window_dc);
}

struct Silence {
  HWAVEOUT device = nullptr;
  HANDLE played = nullptr;
  std::array<std::array<uint8_t, buffer_bytes>, buffer_count> buffers{};
  std::array<WAVEHDR, buffer_count> headers{};
};

bool open_silence(Silence& silence) {
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = 2;
  format.nSamplesPerSec = sample_rate;
  format.wBitsPerSample = 16;
  format.nBlockAlign = 4;
  format.nAvgBytesPerSec = sample_rate * 4;
  silence.played = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  return waveOutOpen(&silence.device, WAVE_MAPPER, &format,
                     reinterpret_cast<DWORD_PTR>(silence.played), 0,
                     CALLBACK_EVENT) == MMSYSERR_NOERROR;
}

bool done(const WAVEHDR& header) {
  return (*static_cast<const volatile DWORD*>(&header.dwFlags) & WHDR_DONE) != 0;
}

// Writes buffer after buffer, each prepared, written and unprepared as the player
// does, waiting for a played one while five are queued.
DWORD WINAPI play_silence(void* data) {
  auto& silence = *static_cast<Silence*>(data);
  int queued = 0;
  for (int next = 0;; next = (next + 1) % buffer_count) {
    WAVEHDR& header = silence.headers[next];
    while (queued == queued_at_most || (header.dwFlags & WHDR_INQUEUE) != 0) {
      WaitForSingleObject(silence.played, 1000);
      for (WAVEHDR& played : silence.headers) {
        if ((played.dwFlags & WHDR_PREPARED) != 0 && done(played)) {
          waveOutUnprepareHeader(silence.device, &played, sizeof played);
          played.dwFlags = 0;
          --queued;
        }
      }
    }
    header = WAVEHDR{};
    header.lpData = reinterpret_cast<LPSTR>(silence.buffers[next].data());
    header.dwBufferLength = buffer_bytes;
    waveOutPrepareHeader(silence.device, &header, sizeof header);
    waveOutWrite(silence.device, &header, sizeof header);
    ++queued;
  }
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  timeBeginPeriod(1);
  build_surface();
  HWND window = create_window();
  static Silence silence;
  if (window == nullptr || !open_silence(silence)) return 1;
  HANDLE thread = CreateThread(nullptr, 0, play_silence, &silence, 0, nullptr);
  SetThreadPriority(thread, THREAD_PRIORITY_TIME_CRITICAL);
  DWORD last_frame = timeGetTime();
  for (;;) {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) return 0;
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
    paint(window);
    InvalidateRect(window, nullptr, FALSE);
    // The show's pacing: a frame once 6 ms have passed, the wait until the next.
    const DWORD now = timeGetTime();
    if (now - last_frame >= frame_interval_ms) last_frame = now;
    MsgWaitForMultipleObjectsEx(0, nullptr, frame_interval_ms - (now - last_frame),
                                QS_ALLINPUT & ~QS_PAINT, MWMO_INPUTAVAILABLE);
  }
}
