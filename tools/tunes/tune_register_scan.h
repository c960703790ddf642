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

// A stretch of frames that plays again later with every register unchanged.
struct Repeat {
  int first_frame = 0;
  int again_frame = 0;
  int frames = 0;
};

struct RegisterScan {
  HeldSound longest_hold;
  Repeat longest_repeat;
  int first_sounding_frame = -1;     // -1: the tune never sounds
  int high_tone_frames = 0;          // channel frames with a sounding tone above 2.1 kHz
  int envelope_frames = 0;           // channel frames that sound on the envelope
  int one_shot_envelope_frames = 0;  // of those, under a shape that ramps only once
  // The lowest tone a channel holds for `bass_note_frames` or more at a fixed
  // amplitude (a buzz, on the envelope, does not count): 0 if none.
  double lowest_held_tone_hz = 0;
  int lowest_held_tone_frame = 0;
};

constexpr int bass_note_frames = 6;  // 120 ms: a note, not the sweep of a drum

// The envelope shapes that ramp once: all but the saws 8 and 12 and the triangles
// 10 and 14, which repeat.
bool one_shot_shape(int shape);

// A channel sounds when its amplitude is not 0 (or it follows the envelope)
// and its tone, noise or envelope is on. A held sound is a run of frames with
// the same tone period, amplitude, mixer setting and, on the envelope, the same
// envelope period without a restart. Envelope frames count under the shape last
// written (none before the first write).
RegisterScan scan_registers(const uint8_t* tune);

// The longest stretch that plays twice with every register of every frame the
// same (the two may overlap: a section played three times repeats for two).
Repeat longest_repeat(const uint8_t* tune);

constexpr int highest_tone_hz = 2100;

}  // namespace volmira
