#include "platform/win32/win32_wave_out.h"

namespace volmira {
namespace {

class SystemWaveOut : public WaveOut {
 public:
  HWAVEOUT open(const WAVEFORMATEX& format, HANDLE played_event) override {
    HWAVEOUT device = nullptr;
    const MMRESULT result =
        waveOutOpen(&device, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(played_event), 0,
                    CALLBACK_EVENT);
    return result == MMSYSERR_NOERROR ? device : nullptr;
  }
  MMRESULT prepare(HWAVEOUT device, WAVEHDR& header) override {
    return waveOutPrepareHeader(device, &header, sizeof header);
  }
  MMRESULT write(HWAVEOUT device, WAVEHDR& header) override {
    return waveOutWrite(device, &header, sizeof header);
  }
  MMRESULT unprepare(HWAVEOUT device, WAVEHDR& header) override {
    return waveOutUnprepareHeader(device, &header, sizeof header);
  }
  MMRESULT pause(HWAVEOUT device) override { return waveOutPause(device); }
  MMRESULT reset(HWAVEOUT device) override { return waveOutReset(device); }
  MMRESULT close(HWAVEOUT device) override { return waveOutClose(device); }
};

}  // namespace

WaveOut& system_wave_out() {
  static SystemWaveOut output;
  return output;
}

}  // namespace volmira
