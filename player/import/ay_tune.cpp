#include "player/import/ay_tune.h"

#include <algorithm>
#include <array>

#include "player/ay_file.h"
#include "player/import/ay_machine.h"
#include "player/register_frames.h"

namespace volmira {
namespace {

constexpr uint8_t envelope_shape = 13;
constexpr uint8_t amplitude_registers[] = {8, 9, 10};
constexpr uint8_t envelope_mode = 0x10;
// Frames run to tell a CPC tune from a ZX Spectrum one by the ports it writes.
constexpr uint32_t probe_frames = 50;

// The chip's registers as a frame's writes leave them, and whether the frame wrote
// the envelope shape.
class FrameState : public AyPortWrites {
 public:
  void write(uint32_t, uint8_t reg, uint8_t value) override {
    if (reg >= tune_register_planes) return;
    registers_[reg] = value;
    if (reg == envelope_shape) shape_written_ = true;
    wrote_ = true;
  }

  RegisterFrame take_frame() {
    RegisterFrame frame = registers_;
    if (!shape_written_) frame[envelope_shape] = envelope_not_written;
    shape_written_ = false;
    return frame;
  }

  bool wrote() const { return wrote_; }

 private:
  RegisterFrame registers_{};
  bool shape_written_ = false;
  bool wrote_ = false;
};

// The amplitudes of a frame `into` frames into a fade of `fade` frames.
void fade_frame(RegisterFrame& frame, uint32_t into, uint32_t fade) {
  for (const uint8_t reg : amplitude_registers) {
    const uint32_t level = (frame[reg] & envelope_mode) ? 15 : frame[reg] & 0x0f;
    frame[reg] = static_cast<uint8_t>(level * (fade - into) / fade);
  }
}

struct SongLength {
  uint32_t play, fade;
};

SongLength length_of(const AySong& song) {
  if (song.length_frames != 0) return {song.length_frames, song.fade_frames};
  return {ay_unknown_length_frames,
          song.fade_frames != 0 ? song.fade_frames : ay_unknown_length_fade_frames};
}

// The machine the song's code writes the ports of, from its first frames.
const AyTiming& timing_of(AyMachine& machine, const uint8_t* data, const AySong& song) {
  machine.start(data, song, zx_spectrum_128_timing);
  FrameState ignored;
  for (uint32_t f = 0; f < probe_frames && !machine.wrote_zx_ports(); ++f)
    machine.run_frame(ignored);
  return machine.wrote_cpc_ports() && !machine.wrote_zx_ports() ? amstrad_cpc_timing
                                                                : zx_spectrum_128_timing;
}

// Runs the song for its length and fade into `tune`; false when it wrote no chip
// register in its first frames.
class SongReplay {
 public:
  SongReplay(AyMachine& machine, SongLength length) : machine_(machine), length_(length) {}

  bool next_frame(RegisterFrame& frame) {
    if (frame_ == length_.play + length_.fade) return false;
    if (frame_ == ay_silence_frames && !state_.wrote()) {
      silent_ = true;
      return false;
    }
    machine_.run_frame(state_);
    frame = state_.take_frame();
    if (frame_ >= length_.play) fade_frame(frame, frame_ - length_.play, length_.fade);
    ++frame_;
    return true;
  }

  bool silent() const { return silent_ || (frame_ > 0 && !state_.wrote()); }

 private:
  AyMachine& machine_;
  SongLength length_;
  FrameState state_;
  uint32_t frame_ = 0;
  bool silent_ = false;
};

}  // namespace

const char* read_ay(const uint8_t* data, size_t size, std::vector<TuneRecording>& songs,
                    std::vector<AySkipped>& skipped) {
  AyFile file;
  if (const char* problem = read_ay_file(data, size, file)) return problem;
  if (!ay_machine_available()) return "AY files cannot be played by this build: it has no Z80";
  AyMachine machine;
  songs.clear();
  for (size_t s = 0; s < file.songs.size(); ++s) {
    const AySong& song = file.songs[s];
    const AyTiming& timing = timing_of(machine, data, song);
    machine.start(data, song, timing);
    SongReplay replay(machine, length_of(song));
    TuneRecording tune;
    record_replay(replay, tune);
    const std::string name = song.name.empty() ? "song " + std::to_string(s + 1) : song.name;
    if (replay.silent()) {
      skipped.push_back({name, "its code writes no sound register"});
      continue;
    }
    tune.title = song.name;
    tune.credit = file.author;
    tune.comment = file.remark;
    songs.push_back(std::move(tune));
  }
  if (songs.empty()) return "no song of the AY file writes the sound chip";
  return nullptr;
}

}  // namespace volmira
