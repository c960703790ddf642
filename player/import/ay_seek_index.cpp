#include "player/import/ay_seek_index.h"

#include <algorithm>

namespace volmira {
namespace {

constexpr uint32_t cycle_shift = 12, register_shift = 8;
// A frame lasts at most 80000 T-states, and the chip's clock is slower than the CPU's.
constexpr uint32_t cycle_limit = 1u << (32 - cycle_shift);

}  // namespace

// Takes a frame's writes into the index's storage, or notes that they outgrew it.
class AySeekIndex::Recorder : public ChipBus {
 public:
  explicit Recorder(std::vector<uint32_t>& writes) : writes_(writes) {}
  void write(uint32_t cycle, uint8_t reg, uint8_t value) override {
    if (writes_.size() == writes_.capacity() || cycle >= cycle_limit) {
      overflowed = true;
      return;
    }
    writes_.push_back(cycle << cycle_shift | uint32_t{reg} << register_shift | value);
  }
  bool overflowed = false;

 private:
  std::vector<uint32_t>& writes_;
};

AySeekIndex::AySeekIndex(const uint8_t* file, const AySong& song, const AyTiming& timing,
                         uint32_t length, uint32_t fade)
    : run_(file, song, timing, length, fade), frame_count_(length + fade) {
  spacing_ = std::max(min_spacing, (frame_count_ + max_checkpoints - 1) / max_checkpoints);
  checkpoint_room_ = frame_count_ / spacing_ + 1;
  checkpoints_.reset(new AySongCheckpoint[checkpoint_room_]);
  writes_.reserve(std::min<size_t>(size_t{frame_count_} * writes_per_frame, max_writes));
  frame_ends_.reserve(frame_count_);
}

bool AySeekIndex::complete() const {
  return full_ || frames_indexed() == frame_count_;
}

bool AySeekIndex::extend(uint32_t frames) {
  for (uint32_t f = 0; f < frames && !complete(); ++f) {
    const uint32_t frame = run_.next_frame();
    const bool due =
        checkpoints_taken_ == 0 || frame - checkpoints_[checkpoints_taken_ - 1].frame >= spacing_;
    if (due && checkpoints_taken_ < checkpoint_room_ &&
        run_.save(checkpoints_[checkpoints_taken_])) {
      ++checkpoints_taken_;
    }
    const size_t frame_start = writes_.size();
    Recorder recorder(writes_);
    run_.run_frame(recorder);
    if (recorder.overflowed) {
      writes_.resize(frame_start);
      full_ = true;
    } else {
      frame_ends_.push_back(static_cast<uint32_t>(writes_.size()));
    }
  }
  return !complete();
}

void AySeekIndex::replay(uint32_t frame, ChipBus& bus) const {
  const uint32_t begin = frame == 0 ? 0 : frame_ends_[frame - 1];
  for (uint32_t w = begin; w < frame_ends_[frame]; ++w) {
    const uint32_t write = writes_[w];
    bus.write(write >> cycle_shift, static_cast<uint8_t>(write >> register_shift & 0x0f),
              static_cast<uint8_t>(write & 0xff));
  }
}

const AySongCheckpoint* AySeekIndex::checkpoint_at_or_before(uint32_t frame) const {
  const AySongCheckpoint* first = checkpoints_.get();
  const AySongCheckpoint* after = std::upper_bound(
      first, first + checkpoints_taken_, frame,
      [](uint32_t f, const AySongCheckpoint& checkpoint) { return f < checkpoint.frame; });
  return after == first ? nullptr : after - 1;
}

}  // namespace volmira
