#pragma once

#include <cstddef>
#include <cstdint>

namespace volmira {

// Scans of a tune's register planes for what a listener would notice.
struct HeldSound {
  int channel = 0;      // 0..2 for A..C
  int first_frame = 0;  // where the longest hold starts
  int frames = 0;       // how long one channel keeps one unchanged sound
};

struct RegisterScan {
  HeldSound longest_hold;
  int first_sounding_frame = -1;  // -1: the tune never sounds
  int high_tone_frames = 0;       // channel frames with a sounding tone above 2.1 kHz
};

// A channel sounds when its amplitude is not 0 (or it follows the envelope)
// and its tone, noise or envelope is on. A held sound is a run of frames with
// the same tone period, amplitude, mixer setting and, on the envelope, the same
// envelope period without a restart.
RegisterScan scan_registers(const uint8_t* tune);

constexpr int highest_tone_hz = 2100;

}  // namespace volmira
