#pragma once

#include <windows.h>

namespace volmira {

// The waveOut calls the sound device makes, each answering as the system's function
// of that name, so that a test can stand in for the system's output.
class WaveOut {
 public:
  virtual ~WaveOut() = default;

  // Opens the default output for the format, which sets `played_event` after each
  // buffer it has played; nullptr when it cannot.
  virtual HWAVEOUT open(const WAVEFORMATEX& format, HANDLE played_event) = 0;
  virtual MMRESULT prepare(HWAVEOUT device, WAVEHDR& header) = 0;
  virtual MMRESULT write(HWAVEOUT device, WAVEHDR& header) = 0;
  virtual MMRESULT unprepare(HWAVEOUT device, WAVEHDR& header) = 0;
  virtual MMRESULT pause(HWAVEOUT device) = 0;
  virtual MMRESULT reset(HWAVEOUT device) = 0;
  virtual MMRESULT close(HWAVEOUT device) = 0;
};

// The system's waveOut.
WaveOut& system_wave_out();

}  // namespace volmira
