#include "player/import/ay_tune.h"

#include <algorithm>

namespace volmira {
namespace {

constexpr uint8_t first_amplitude = 8, last_amplitude = 10;
constexpr uint8_t envelope_mode = 0x10;
constexpr uint8_t chip_registers = 14;

// An amplitude `into` frames into a fade of `fade` frames.
uint8_t faded(uint8_t amplitude, uint32_t into, uint32_t fade) {
  const uint32_t level = (amplitude & envelope_mode) ? 15 : amplitude & 0x0f;
  return static_cast<uint8_t>(level * (fade - into) / fade);
}

// Whether a song's code writes the chip in its first frames.
class Probe : public AyPortWrites {
 public:
  void write(uint32_t, uint8_t reg, uint8_t) override {
    if (reg < chip_registers) wrote = true;
  }
  bool wrote = false;
};

constexpr uint32_t beeper_frames = 50;

// Tries the songs of a file, within the frames the file is given for it.
class SongTrial {
 public:
  explicit SongTrial(const uint8_t* file) : file_(file) {}

  bool used_up() const { return frames_left_ == 0; }

  enum class Outcome : uint8_t { writes, silent, cut_short };

  // Whether the song writes the chip in its first ay_silence_frames frames at
  // `timing`, or ran out of the file's time before it could tell.
  Outcome run(const AySong& song, const AyTiming& timing) {
    machine.start(file_, song, timing);
    Probe probe;
    for (uint32_t f = 0; f < ay_silence_frames; ++f) {
      // A song that plays the beeper for a second without a chip write is a beeper
      // song: told so early, it leaves the file's time to the others.
      if (f == beeper_frames && machine.played_beeper()) return Outcome::silent;
      if (frames_left_ == 0) return Outcome::cut_short;
      machine.run_frame(probe);
      --frames_left_;
      if (probe.wrote) return Outcome::writes;
    }
    return Outcome::silent;
  }

  AyMachine machine;

 private:
  const uint8_t* file_;
  uint32_t frames_left_ = ay_trial_frames;
};

}  // namespace

// The writes of one frame on their way to the chip: T-states made chip cycles,
// amplitudes remembered, and scaled while the song fades.
class AySongTune::FadingWrites : public AyPortWrites {
 public:
  FadingWrites(AySongTune& tune, ChipBus& bus, uint32_t frame) : tune_(tune), bus_(bus) {
    fading_ = frame >= tune.length_frames_;
    into_ = fading_ ? frame - tune.length_frames_ : 0;
  }

  void write(uint32_t tstate, uint8_t reg, uint8_t value) override {
    if (reg >= chip_registers) return;
    if (reg >= first_amplitude && reg <= last_amplitude) {
      tune_.amplitudes_[reg - first_amplitude] = value;
      if (fading_) value = faded(value, into_, tune_.fade_frames_);
    }
    const AyTiming& timing = tune_.timing_;
    bus_.write(static_cast<uint32_t>(uint64_t{tstate} * timing.chip_hz / timing.cpu_hz), reg,
               value);
  }

  // At a fading frame's start, the amplitudes last written, at this frame's level.
  void fade_held_amplitudes() {
    if (!fading_) return;
    for (uint8_t reg = first_amplitude; reg <= last_amplitude; ++reg) {
      bus_.write(0, reg,
                 faded(tune_.amplitudes_[reg - first_amplitude], into_, tune_.fade_frames_));
    }
  }

 private:
  AySongTune& tune_;
  ChipBus& bus_;
  bool fading_;
  uint32_t into_;
};

AySongTune::AySongTune(std::shared_ptr<const std::vector<uint8_t>> file, AySong song,
                       const AyTiming& timing)
    : file_(std::move(file)), song_(std::move(song)), timing_(timing) {
  length_frames_ = song_.length_frames != 0 ? song_.length_frames : ay_unknown_length_frames;
  fade_frames_ = song_.fade_frames != 0 || song_.length_frames != 0 ? song_.fade_frames
                                                                    : ay_unknown_length_fade_frames;
  frame_count = length_frames_ + fade_frames_;
  setup.clock_hz = timing.chip_hz;
  setup.rate = {timing.cpu_hz, timing.frame_tstates};
  setup.volumes = ChipVolumes::ay;
}

void AySongTune::write_frame(uint32_t frame, ChipBus& bus) {
  if (frame == 0) {
    machine_.start(file_->data(), song_, timing_);
    amplitudes_.fill(0);
  }
  FadingWrites writes(*this, bus, frame);
  writes.fade_held_amplitudes();
  machine_.run_frame(writes);
}

const char* read_ay(const uint8_t* data, size_t size, std::vector<std::unique_ptr<ChipTune>>& songs,
                    std::vector<AySkipped>& skipped) {
  AyFile file;
  if (const char* problem = read_ay_file(data, size, file)) return problem;
  const auto bytes = std::make_shared<const std::vector<uint8_t>>(data, data + size);
  SongTrial trial(bytes->data());
  songs.clear();
  for (size_t s = 0; s < file.songs.size(); ++s) {
    AySong& song = file.songs[s];
    bool cpc = false;
    // Once the file's time for trying is used up, its further songs are taken untried.
    if (!trial.used_up()) {
      SongTrial::Outcome outcome = trial.run(song, zx_spectrum_128_timing);
      // Code that writes the CPC's ports and not the Spectrum's is run as the CPC's.
      cpc = trial.machine.wrote_cpc_ports() && !trial.machine.wrote_zx_ports();
      if (cpc) outcome = trial.run(song, amstrad_cpc_timing);
      if (outcome == SongTrial::Outcome::silent) {
        skipped.push_back({song.name.empty() ? "song " + std::to_string(s + 1) : song.name,
                           trial.machine.played_beeper()
                               ? "it plays the beeper, which is not emulated"
                               : "its code writes no sound register"});
        continue;
      }
    }
    auto tune = std::make_unique<AySongTune>(bytes, song,
                                             cpc ? amstrad_cpc_timing : zx_spectrum_128_timing);
    tune->title = song.name;
    tune->credit = file.author;
    songs.push_back(std::move(tune));
  }
  if (songs.empty()) return "no song of the AY file writes the sound chip";
  return nullptr;
}

}  // namespace volmira
