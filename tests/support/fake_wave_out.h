#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32/win32_wave_out.h"

namespace volmira {

// A waveOut for tests: every output it opens records the data of each header
// written to it, in order, and plays the oldest when the test says so, setting
// WHDR_DONE and the output's event as the system does. Once the test takes an
// output's driver away, its buffer calls answer MMSYSERR_NODRIVER and change
// nothing; its reset still hands back every queued header marked done. Calls the
// system refuses (a handle that is not open, a header not prepared or still queued)
// get the system's answer and are noted in `misuses`.
class FakeWaveOut : public WaveOut {
 public:
  struct Output {
    HANDLE played_event = nullptr;
    bool open = true;
    bool driver_gone = false;
    std::vector<const char*> written;  // every header's data, in the order written
    std::vector<WAVEHDR*> queue;       // written and not yet done
  };

  bool open_fails = false;
  std::vector<Output> outputs;  // every output opened, the newest last
  std::vector<std::string> misuses;

  HWAVEOUT open(const WAVEFORMATEX&, HANDLE played_event) override {
    if (open_fails) return nullptr;
    outputs.emplace_back().played_event = played_event;
    return reinterpret_cast<HWAVEOUT>(static_cast<uintptr_t>(outputs.size()));
  }
  MMRESULT prepare(HWAVEOUT device, WAVEHDR& header) override {
    Output* output = find(device, "prepare");
    if (output == nullptr) return MMSYSERR_INVALHANDLE;
    if (output->driver_gone) return MMSYSERR_NODRIVER;
    header.dwFlags |= WHDR_PREPARED;
    return MMSYSERR_NOERROR;
  }
  MMRESULT write(HWAVEOUT device, WAVEHDR& header) override {
    Output* output = find(device, "write");
    if (output == nullptr) return MMSYSERR_INVALHANDLE;
    if (output->driver_gone) return MMSYSERR_NODRIVER;
    if ((header.dwFlags & WHDR_PREPARED) == 0) return refuse("write unprepared", WAVERR_UNPREPARED);
    header.dwFlags = (header.dwFlags & ~WHDR_DONE) | WHDR_INQUEUE;
    output->written.push_back(header.lpData);
    output->queue.push_back(&header);
    return MMSYSERR_NOERROR;
  }
  MMRESULT unprepare(HWAVEOUT device, WAVEHDR& header) override {
    Output* output = find(device, "unprepare");
    if (output == nullptr) return MMSYSERR_INVALHANDLE;
    if (output->driver_gone) return MMSYSERR_NODRIVER;
    if ((header.dwFlags & WHDR_INQUEUE) != 0)
      return refuse("unprepare queued", WAVERR_STILLPLAYING);
    header.dwFlags &= ~WHDR_PREPARED;
    return MMSYSERR_NOERROR;
  }
  MMRESULT pause(HWAVEOUT device) override {
    Output* output = find(device, "pause");
    if (output == nullptr) return MMSYSERR_INVALHANDLE;
    return output->driver_gone ? MMSYSERR_NODRIVER : MMSYSERR_NOERROR;
  }
  MMRESULT reset(HWAVEOUT device) override {
    Output* output = find(device, "reset");
    if (output == nullptr) return MMSYSERR_INVALHANDLE;
    for (WAVEHDR* header : output->queue) hand_back(*header);
    output->queue.clear();
    return output->driver_gone ? MMSYSERR_NODRIVER : MMSYSERR_NOERROR;
  }
  MMRESULT close(HWAVEOUT device) override {
    Output* output = find(device, "close");
    if (output == nullptr) return MMSYSERR_INVALHANDLE;
    if (!output->queue.empty()) return refuse("close while playing", WAVERR_STILLPLAYING);
    output->open = false;
    return MMSYSERR_NOERROR;
  }

  // The newest output plays its `count` oldest queued buffers.
  void play(size_t count) {
    Output& output = outputs.back();
    for (; count > 0 && !output.queue.empty(); --count) {
      hand_back(*output.queue.front());
      output.queue.erase(output.queue.begin());
      SetEvent(output.played_event);
    }
  }
  void lose_driver() { outputs.back().driver_gone = true; }

 private:
  Output* find(HWAVEOUT device, const char* call) {
    const auto number = reinterpret_cast<uintptr_t>(device);
    if (number == 0 || number > outputs.size() || !outputs[number - 1].open) {
      refuse(std::string(call) + " on a handle not open", MMSYSERR_INVALHANDLE);
      return nullptr;
    }
    return &outputs[number - 1];
  }
  MMRESULT refuse(const std::string& misuse, MMRESULT result) {
    misuses.push_back(misuse);
    return result;
  }
  static void hand_back(WAVEHDR& header) {
    header.dwFlags = (header.dwFlags & ~WHDR_INQUEUE) | WHDR_DONE;
  }
};

}  // namespace volmira
