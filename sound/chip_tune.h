#pragma once

#include <cstdint>
#include <string>

namespace volmira {

// How the three channels are placed in stereo, named by the channels heard on the
// left, in the centre and on the right: the disk's own tunes are ACB (A left, C in
// the centre, B right). Mono puts every channel on both sides.
enum class StereoLayout : uint8_t { acb, abc, bac, bca, cab, cba, mono };

// Which chip's output levels the channels follow: the YM2149's 32 envelope steps,
// or the AY-3-8912's 16 levels (each envelope step pair and each volume one level).
enum class ChipVolumes : uint8_t { ym, ay };

// Tune frames per second as a fraction, so that a frame lasting a whole number of
// the machine's CPU cycles (a ZX Spectrum's 69888 T-states, say) is exact too.
struct FrameRate {
  uint32_t frames = 50;
  uint32_t seconds = 1;
};

// What a tune tells the chip about the machine it was written for.
struct ChipSetup {
  uint32_t clock_hz = 1774400;  // the chip's input clock: a tone sounds clock / (16 × period)
  FrameRate rate;
  StereoLayout layout = StereoLayout::acb;
  ChipVolumes volumes = ChipVolumes::ym;
};

// The range of setups the chip plays, checked by every reader before it hands a
// tune over: why `setup` is outside it, or null.
inline constexpr uint32_t lowest_chip_clock_hz = 100000;
inline constexpr uint32_t highest_chip_clock_hz = 10000000;
inline constexpr uint32_t lowest_frame_rate_hz = 10;
inline constexpr uint32_t highest_frame_rate_hz = 1000;
const char* chip_setup_problem(const ChipSetup& setup);

// Where a tune's frame puts its register writes. `cycle` counts the chip's clock
// cycles from the frame's start; writes come in rising cycle order, and one at or
// past the frame's length (such as at_frame_end) lands at its end. The chip runs up
// to the write's time with the registers as they stood, then takes the value.
inline constexpr uint32_t at_frame_end = UINT32_MAX;
class ChipBus {
 public:
  virtual void write(uint32_t cycle, uint8_t reg, uint8_t value) = 0;

 protected:
  ~ChipBus() = default;
};

// A tune as the chip plays it: its setup, its length in frames, its texts, and its
// register writes frame by frame. The player asks for frames 0, 1, 2, ... in turn
// (frame 0 again after every load), on the audio thread; a seek asks for those
// before the frame sought through replay_frame, from 0 in turn, then for the one
// before it through write_frame. None of the calls may allocate, lock or wait. The
// tune belongs to whoever loads it and must outlive its playing.
class ChipTune {
 public:
  virtual ~ChipTune() = default;
  virtual void write_frame(uint32_t frame, ChipBus& bus) = 0;
  // A frame of a seek's replay, into a chip that makes no sound. A tune that can
  // give the frame's writes without playing it (from a record made ahead) does so,
  // and then write_frame must take any later frame next.
  virtual void replay_frame(uint32_t frame, ChipBus& bus) { write_frame(frame, bus); }
  // A bounded share of work, after each frame played, that makes later seeks
  // quicker; true while some is left.
  virtual bool prepare_seeks() { return false; }
  // A bounded share of work toward a seek to `frame` the player was asked for, made
  // before a frame; true once the seek would be quick, and the player then makes
  // it. Until then the tune plays on from where it is.
  virtual bool prepare_seek_to(uint32_t frame) {
    (void)frame;
    return true;
  }

  ChipSetup setup;
  uint32_t frame_count = 0;
  std::string title;   // empty: the player shows "Unknown"
  std::string credit;  // likewise
};

}  // namespace volmira
