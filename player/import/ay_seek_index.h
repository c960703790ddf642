#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "player/import/ay_song_run.h"
#include "sound/chip_tune.h"

namespace volmira {

// What makes a seek in a song of an AY file quick, made ahead by a run of the song
// of its own: every chip write of its frames, as a run from the start makes them,
// so that a seek's replay needs no Z80, and checkpoints of the run, from the latest
// of which a seek runs the Z80 on to the frame sought. It is made a few frames at a
// time, into storage reserved when the index is made, so that making it never
// allocates. A checkpoint (64 KiB) is taken at the first frame whose interrupt the
// CPU takes, then at least min_spacing frames apart and so spread that a song has
// at most max_checkpoints; writes_per_frame writes a frame are kept (4 bytes each,
// at most max_writes in all), and a song that writes more is indexed as far as
// they reach.
class AySeekIndex {
 public:
  static constexpr uint32_t min_spacing = 1024;
  static constexpr uint32_t max_checkpoints = 32;
  static constexpr uint32_t writes_per_frame = 16;
  static constexpr uint32_t max_writes = 1 << 20;

  // For a song played as AySongRun plays it, `length` frames and then `fade`.
  AySeekIndex(const uint8_t* file, const AySong& song, const AyTiming& timing, uint32_t length,
              uint32_t fade);

  // Indexes up to `frames` more frames; false once the index is complete.
  bool extend(uint32_t frames);
  // The frames from the start whose writes are recorded.
  uint32_t frames_indexed() const { return static_cast<uint32_t>(frame_ends_.size()); }
  // Writes the recorded writes of `frame`, below frames_indexed(), in their order.
  void replay(uint32_t frame, ChipBus& bus) const;
  // The latest checkpoint at or before `frame`, or null.
  const AySongCheckpoint* checkpoint_at_or_before(uint32_t frame) const;

 private:
  class Recorder;
  bool complete() const;

  AySongRun run_;
  uint32_t frame_count_, spacing_;
  bool full_ = false;  // the writes outgrew their storage
  // Made without their state filled in, so that storage no checkpoint uses is
  // never touched.
  std::unique_ptr<AySongCheckpoint[]> checkpoints_;
  uint32_t checkpoint_room_, checkpoints_taken_ = 0;
  std::vector<uint32_t> writes_;      // cycle << 12 | register << 8 | value
  std::vector<uint32_t> frame_ends_;  // where each frame's writes end in writes_
};

}  // namespace volmira
