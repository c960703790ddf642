#include "player/import/ay_song_run.h"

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

}  // namespace

// The writes of one frame on their way to the chip: T-states made chip cycles,
// amplitudes remembered, and scaled while the song fades.
class AySongRun::FadingWrites : public AyPortWrites {
 public:
  FadingWrites(AySongRun& run, ChipBus& bus, uint32_t frame) : run_(run), bus_(bus) {
    fading_ = frame >= run.length_;
    into_ = fading_ ? frame - run.length_ : 0;
  }

  void write(uint32_t tstate, uint8_t reg, uint8_t value) override {
    if (reg >= chip_registers) return;
    if (reg >= first_amplitude && reg <= last_amplitude) {
      run_.amplitudes_[reg - first_amplitude] = value;
      if (fading_) value = faded(value, into_, run_.fade_);
    }
    const AyTiming& timing = run_.timing_;
    bus_.write(static_cast<uint32_t>(uint64_t{tstate} * timing.chip_hz / timing.cpu_hz), reg,
               value);
  }

  // At a fading frame's start, the amplitudes last written, at this frame's level.
  void fade_held_amplitudes() {
    if (!fading_) return;
    for (uint8_t reg = first_amplitude; reg <= last_amplitude; ++reg) {
      bus_.write(0, reg, faded(run_.amplitudes_[reg - first_amplitude], into_, run_.fade_));
    }
  }

 private:
  AySongRun& run_;
  ChipBus& bus_;
  bool fading_;
  uint32_t into_;
};

AySongRun::AySongRun(const uint8_t* file, const AySong& song, const AyTiming& timing,
                     uint32_t length, uint32_t fade)
    : file_(file), song_(song), timing_(timing), length_(length), fade_(fade) {
  restart();
}

void AySongRun::restart() {
  machine_.start(file_, song_, timing_);
  amplitudes_.fill(0);
  next_frame_ = 0;
  interrupted_ = false;
}

// The held amplitudes are written before the interrupt: it writes no port, so
// the order is the same.
void AySongRun::run_frame(ChipBus& bus) {
  FadingWrites writes(*this, bus, next_frame_);
  writes.fade_held_amplitudes();
  if (!interrupted_) machine_.take_interrupt();
  machine_.run_rest_of_frame(writes);
  interrupted_ = false;
  ++next_frame_;
}

bool AySongRun::save(AySongCheckpoint& checkpoint) {
  if (!interrupted_) {
    machine_.take_interrupt();
    interrupted_ = true;
  }
  if (!machine_.save_state(checkpoint.machine)) return false;
  checkpoint.frame = next_frame_;
  checkpoint.amplitudes = amplitudes_;
  return true;
}

void AySongRun::restore(const AySongCheckpoint& checkpoint) {
  machine_.restore_state(checkpoint.machine);
  amplitudes_ = checkpoint.amplitudes;
  next_frame_ = checkpoint.frame;
  interrupted_ = true;
}

}  // namespace volmira
