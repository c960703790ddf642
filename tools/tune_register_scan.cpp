/*
 * Reads a tune's register planes directly, without playing it, and gathers figures about what the
 * three channels would sound. Each channel is walked through all frames on its own, while the
 * results collect in one scan shared by the channels.
 */
#include "tools/tune_register_scan.h"

#include <array>
#include <cstring>

#include "player/tune_format.h"

namespace volmira {
namespace {

constexpr int chip_clock = 1774400;
constexpr uint8_t no_restart = 255;

struct ChannelSound {
  int period = 0, amplitude = 0, tone = 0, noise = 0, envelope_period = 0;
  bool operator==(const ChannelSound&) const = default;
};

struct Planes {
  const uint8_t* base;
  int frames;
  // Register 2 of frame 5 in a 100-frame tune is byte 205.
  int at(int reg, int frame) const { return base[reg * frames + frame]; }
};

Planes planes_of(const uint8_t* tune) {
  // Two zero-terminated strings of varying length precede the planes, so their start has to be
  // found by walking over both.
  const char* title = reinterpret_cast<const char*>(tune + tune_header_bytes);
  const char* credit = title + std::strlen(title) + 1;
  const auto* base = reinterpret_cast<const uint8_t*>(credit + std::strlen(credit) + 1);
  return {base, tune[4] | tune[5] << 8};
}

ChannelSound sound_of(const Planes& planes, int frame, int c) {
  ChannelSound sound;
  // Twelve bits: low byte 0x34 and high byte 0x01 give 0x134 = 308.
  sound.period = planes.at(2 * c, frame) | (planes.at(2 * c + 1, frame) & 15) << 8;
  sound.amplitude = planes.at(8 + c, frame) & 31;
  const int mixer = planes.at(7, frame);
  // A mixer bit that is 0 switches the tone or noise on.
  sound.tone = !(mixer >> c & 1);
  sound.noise = !(mixer >> (3 + c) & 1);
  // Left at 0 without the envelope, so that a change to an unused envelope period does not end a
  // hold.
  if (sound.amplitude & 16) {
    sound.envelope_period = planes.at(11, frame) | planes.at(12, frame) << 8;
  }
  return sound;
}

bool sounds(const ChannelSound& sound) {
  const bool envelope = sound.amplitude & 16;
  return (envelope || sound.amplitude > 0) && (envelope || sound.tone || sound.noise);
}

}  // namespace

RegisterScan scan_registers(const uint8_t* tune) {
  const Planes planes = planes_of(tune);
  RegisterScan scan;
  const int lowest_period = chip_clock / (16 * highest_tone_hz);  // 52: 2133 Hz
  for (int c = 0; c < 3; ++c) {
    ChannelSound held;
    int run = 0, run_start = 0;
    for (int f = 0; f < planes.frames; ++f) {
      const ChannelSound sound = sound_of(planes, f, c);
      if (!sounds(sound)) {
        run = 0;
        continue;
      }
      // A later channel may start sounding earlier than the ones already scanned.
      if (scan.first_sounding_frame < 0 || f < scan.first_sounding_frame) {
        scan.first_sounding_frame = f;
      }
      if (sound.tone && sound.period <= lowest_period) ++scan.high_tone_frames;
      // Writing register 13 starts the envelope anew, so the sound is not held even when the other
      // values stay equal.
      const bool restarted = (sound.amplitude & 16) && planes.at(13, f) != no_restart;
      if (run > 0 && sound == held && !restarted) {
        ++run;
      } else {
        held = sound;
        run = 1;
        run_start = f;
      }
      // Strictly longer, so among equal holds the first one found stays.
      if (run > scan.longest_hold.frames) scan.longest_hold = {c, run_start, run};
    }
  }
  return scan;
}

}  // namespace volmira
