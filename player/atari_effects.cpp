#include "player/atari_effects.h"

#include <algorithm>

#include "player/tune_format.h"

namespace volmira {
namespace {

constexpr uint8_t first_volume_register = 8;
constexpr uint8_t shape_register = 13;
constexpr uint64_t cycles_per_tick = 8;
// Where each of the two effects is coded and timed.
constexpr uint8_t code_registers[2] = {1, 3};
constexpr uint8_t timing_registers[2] = {6, 8};
// A sinus-SID's sine: the volume's share of its top, in sixteenths, step by step.
constexpr uint8_t sine_sixteenths[8] = {8, 14, 16, 14, 8, 2, 0, 2};

// An effect a frame's registers start.
struct EffectStart {
  bool present = false;
  EffectKind kind = EffectKind::sid;
  uint8_t voice = 0;
  uint32_t mfp_ticks = 0;  // between two ticks of its timer
  uint8_t parameter = 0;
};

EffectStart effect_start(const TuneRecording& tune, uint32_t frame, int effect) {
  const uint8_t code = tune.value(code_registers[effect], frame);
  const uint8_t voice_code = (code >> 4) & 3;
  if (voice_code == 0) return {};
  EffectStart start;
  if (tune.effects.coding == EffectCoding::ym6) {
    start.kind = static_cast<EffectKind>(code >> 6);
  } else {
    start.kind = effect == 0 ? EffectKind::sid : EffectKind::drum;
  }
  const uint32_t count = tune.effects.timer_counts[size_t{tune.frame_count} * effect + frame];
  start.mfp_ticks = mfp_prescalers[tune.value(timing_registers[effect], frame) >> 5] * count;
  if (start.mfp_ticks == 0) return {};
  start.present = true;
  start.voice = voice_code - 1;
  const uint8_t volume = tune.value(first_volume_register + start.voice, frame);
  start.parameter = start.kind == EffectKind::drum ? volume & 31 : volume & 15;
  return start;
}

// The most ticks a second an effect's timer makes: about what an Atari ST's
// interrupts kept up with, so that no file asks the chip for more writes than a
// real machine made.
constexpr uint32_t fastest_timer_hz = 50000;

// The time between two ticks of a timer, in 1 / frames of an MFP tick: never
// shorter than the fastest timer's, nor than a chip tick.
uint64_t timer_spacing(const ChipSetup& setup, uint32_t mfp_ticks) {
  const uint64_t chip_tick = (cycles_per_tick * mfp_clock_hz + setup.clock_hz - 1) / setup.clock_hz;
  const uint64_t fastest = (mfp_clock_hz + fastest_timer_hz - 1) / fastest_timer_hz;
  return std::max({uint64_t{mfp_ticks}, chip_tick, fastest}) * setup.rate.frames;
}

}  // namespace

void AtariEffectPlayer::start_effects(const TuneRecording& tune, uint32_t frame) {
  for (int effect = 0; effect < 2; ++effect) {
    const EffectStart start = effect_start(tune, frame, effect);
    Stream& timer = timers_[effect];
    if (!start.present || start.kind == EffectKind::drum) timer.active = false;
    if (!start.present) continue;
    const uint64_t spacing = timer_spacing(tune.setup, start.mfp_ticks);
    if (start.kind == EffectKind::drum) {
      const auto& drums = tune.effects.digidrums;
      if (start.parameter >= drums.size() || drums[start.parameter].empty()) continue;
      drums_[start.voice] = {.active = true,
                             .kind = EffectKind::drum,
                             .voice = start.voice,
                             .spacing = spacing,
                             .samples = &drums[start.parameter]};
      continue;
    }
    const bool continuing = timer.active && timer.kind == start.kind && timer.voice == start.voice;
    if (!continuing) {
      timer = {.active = true, .kind = start.kind, .voice = start.voice, .next = spacing};
    }
    timer.parameter = start.parameter;
    timer.spacing = spacing;
    // The frame's own write has just set the voice's volume to its top.
    timer.on = true;
  }
}

void AtariEffectPlayer::tick(Stream& stream, uint32_t cycle, ChipBus& bus) {
  const uint8_t volume_register = first_volume_register + stream.voice;
  switch (stream.kind) {
    case EffectKind::sid:
      stream.on = !stream.on;
      bus.write(cycle, volume_register, stream.on ? stream.parameter : 0);
      break;
    case EffectKind::sinus_sid:
      stream.step = (stream.step + 1) & 7;
      bus.write(cycle, volume_register,
                static_cast<uint8_t>((stream.parameter * sine_sixteenths[stream.step] + 8) / 16));
      break;
    case EffectKind::buzzer:
      bus.write(cycle, shape_register, stream.parameter);
      break;
    case EffectKind::drum:
      bus.write(cycle, volume_register, (*stream.samples)[stream.played++]);
      if (stream.played == stream.samples->size()) stream.active = false;
      break;
  }
}

uint16_t AtariEffectPlayer::play(const TuneRecording& tune, uint32_t frame, ChipBus& bus) {
  if (frame == 0) {
    *this = {};
  } else {
    start_effects(tune, frame - 1);
  }
  const ChipSetup& setup = tune.setup;
  const uint64_t frame_length = uint64_t{mfp_clock_hz} * setup.rate.seconds;
  const uint64_t units_per_second = uint64_t{mfp_clock_hz} * setup.rate.frames;
  Stream* const streams[] = {&timers_[0], &timers_[1], &drums_[0], &drums_[1], &drums_[2]};
  // The streams' ticks in the order of their times, the first stream first at a tie.
  for (;;) {
    Stream* soonest = nullptr;
    for (Stream* stream : streams) {
      if (stream->active && stream->next < frame_length &&
          (!soonest || stream->next < soonest->next)) {
        soonest = stream;
      }
    }
    if (!soonest) break;
    const auto cycle = static_cast<uint32_t>(soonest->next * setup.clock_hz / units_per_second);
    tick(*soonest, cycle, bus);
    soonest->next += soonest->spacing;
  }
  for (Stream* stream : streams) {
    if (stream->active) stream->next -= frame_length;
  }
  uint16_t owned = 0;
  for (const Stream& drum : drums_) {
    if (drum.active) owned |= 1u << (first_volume_register + drum.voice);
  }
  for (int effect = 0; effect < 2; ++effect) {
    const EffectStart start = effect_start(tune, frame, effect);
    if (start.present && start.kind == EffectKind::drum) {
      owned |= 1u << (first_volume_register + start.voice);
    }
  }
  return owned;
}

}  // namespace volmira
