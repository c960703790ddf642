#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "player/atari_effects.h"
#include "sound/chip_tune.h"

namespace volmira {

// The layout of a tune: magic "KVR!", frame count N and loop frame (16-bit,
// little-endian), title and credit line each ending in a 0 byte, then 14
// register planes of N bytes.
constexpr size_t tune_header_bytes = 8;
constexpr size_t tune_register_planes = 14;
constexpr size_t tune_max_frames = 65535;  // the frame count is 16 bits wide
// The most frames a recording from another format holds: 5.8 hours at 50 Hz, and
// 14 MiB of register planes.
constexpr size_t recording_max_frames = size_t{1} << 20;
// In plane 13 this value means the envelope shape is not written in that frame.
constexpr uint8_t envelope_not_written = 255;

// Why `size` bytes at `data` are not a well-formed tune, or null when they are.
// The player itself never checks: this is for tools and tests.
const char* tune_format_problem(const uint8_t* data, size_t size);

// A tune taken apart, the form the converters to and from other formats share.
// `planes` holds 14 planes of `frame_count` bytes, as in the tune itself; the
// setup is the chip's clock and the frames' rate the registers were written for.
struct TuneRecording {
  std::string title;
  std::string credit;
  std::string comment;  // a YM file's third text; not part of the tune
  uint32_t loop_frame = 0;
  uint32_t frame_count = 0;
  std::vector<uint8_t> planes;
  ChipSetup setup;
  // Frames of a longer source left out after the first recording_max_frames.
  uint64_t frames_left_out = 0;
  // What a user is told of how the source plays, beyond a cut; empty when nothing.
  std::string notice;
  // A YM file's Atari effects, if its version codes them.
  AtariEffects effects;

  uint8_t value(size_t reg, size_t frame) const { return planes[reg * frame_count + frame]; }
  uint8_t& value(size_t reg, size_t frame) { return planes[reg * frame_count + frame]; }
};

// Cuts a recording to its first `kept` frames (no more than it has), its effects'
// frames too; a loop into the frames cut off loops from the start.
void keep_first_frames(TuneRecording& recording, uint32_t kept);

// The parts of a well-formed tune (see tune_format_problem).
TuneRecording tune_recording(const uint8_t* tune);

// A recording of at most tune_max_frames frames, whose texts hold no 0 byte, as
// tune bytes (which keep neither its setup nor its later frames).
std::vector<uint8_t> tune_bytes_of(const TuneRecording& recording);

}  // namespace volmira
