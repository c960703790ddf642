#include "player/import/ay_tune.h"

#include <algorithm>

namespace volmira {
namespace {

constexpr uint8_t chip_registers = 14;

// Whether a song's code writes the chip in its first frames.
class Probe : public AyPortWrites {
 public:
  void write(uint32_t, uint8_t reg, uint8_t) override {
    if (reg < chip_registers) wrote = true;
  }
  bool wrote = false;
};

constexpr uint32_t beeper_frames = 50;

uint32_t length_of(const AySong& song) {
  return song.length_frames != 0 ? song.length_frames : ay_unknown_length_frames;
}
uint32_t fade_of(const AySong& song) {
  return song.fade_frames != 0 || song.length_frames != 0 ? song.fade_frames
                                                          : ay_unknown_length_fade_frames;
}

// Takes a frame's writes and drops them.
class NoChip : public ChipBus {
 public:
  void write(uint32_t, uint8_t, uint8_t) override {}
};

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

AySongTune::AySongTune(std::shared_ptr<const std::vector<uint8_t>> file, AySong song,
                       const AyTiming& timing)
    : file_(std::move(file)),
      song_(std::move(song)),
      length_frames_(length_of(song_)),
      fade_frames_(fade_of(song_)),
      run_(file_->data(), song_, timing, length_frames_, fade_frames_),
      index_(file_->data(), song_, timing, length_frames_, fade_frames_) {
  frame_count = length_frames_ + fade_frames_;
  setup.clock_hz = timing.chip_hz;
  setup.rate = {timing.cpu_hz, timing.frame_tstates};
  setup.volumes = ChipVolumes::ay;
}

// A frame the index holds is played from its record, the very writes the Z80 made
// there: the song's code runs once for each frame, ahead for the index, and the
// player's own Z80 only past what the index holds.
void AySongTune::write_frame(uint32_t frame, ChipBus& bus) {
  if (frame < index_.frames_indexed()) {
    index_.replay(frame, bus);
    return;
  }
  go_to(frame);
  run_.run_frame(bus);
}

// A frame not indexed yet is indexed now: the run a seek needs anyway, and one
// that the next seek need not make again.
void AySongTune::replay_frame(uint32_t frame, ChipBus& bus) {
  while (frame >= index_.frames_indexed() && index_.extend(1)) {
  }
  write_frame(frame, bus);
}

bool AySongTune::prepare_seeks() {
  return index_.extend(frames_indexed_per_frame);
}

// Ready once the frames before `frame` are indexed, or the index can go no further.
bool AySongTune::prepare_seek_to(uint32_t frame) {
  if (frame <= index_.frames_indexed()) return true;
  return !index_.extend(frames_indexed_for_a_seek) || frame <= index_.frames_indexed();
}

void AySongTune::go_to(uint32_t frame) {
  const uint32_t at = run_.next_frame();
  if (frame == at) return;
  const AySongCheckpoint* checkpoint = index_.checkpoint_at_or_before(frame);
  const bool runs_on = at < frame && (checkpoint == nullptr || checkpoint->frame <= at);
  if (!runs_on) {
    if (checkpoint != nullptr) {
      run_.restore(*checkpoint);
    } else {
      run_.restart();
    }
  }
  NoChip quiet;
  while (run_.next_frame() < frame) run_.run_frame(quiet);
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
