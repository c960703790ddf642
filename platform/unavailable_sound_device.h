#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "player/sound_device.h"

namespace volmira {

// The sound device of a program that has no sound output: it cannot be opened.
class UnavailableSoundDevice : public SoundDevice {
 public:
  bool open_output() override { return false; }
  int prepare(SoundBuffer&) override { return -1; }
  int write(SoundBuffer&) override { return -1; }
  int unprepare(SoundBuffer&) override { return -1; }
  void start_thread(void (*body)(void*), void* argument) override {
    std::thread(body, argument).detach();
  }
  void sleep_ms(uint32_t ms) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }
  [[noreturn]] void fail(const char* text, const char*) override {
    std::fprintf(stderr, "%s\n", text);
    std::exit(EXIT_FAILURE);
  }
};

}  // namespace volmira
