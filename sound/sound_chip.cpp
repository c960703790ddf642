#include <algorithm>

#include "sound/music_player.h"
#include "sound/noise_register.h"

namespace volmira {
namespace {

// Registers, one bit each, that keep only 4 bits (tone high periods, envelope
// shape) and only 5 bits (noise period, amplitudes); the others keep all 8.
constexpr uint16_t four_bit_registers = 0x202A;
constexpr uint16_t five_bit_registers = 0x740;

constexpr uint8_t mixer_register = 7;
constexpr uint8_t first_amplitude_register = 8;
constexpr uint8_t shape_register = 13;

// Amplitude register bit 4: the channel follows the envelope instead of its volume.
constexpr uint8_t envelope_mode_bit = 0x10;
// Shape bit 2, the attack: the envelope starts at the bottom and rises.
constexpr uint8_t attack_bit = 0x04;
constexpr int32_t envelope_top = 31;

// Envelope shapes, one bit per shape, by what happens when a ramp runs out.
constexpr uint16_t shapes_held_silent = 0x82FF;
constexpr uint16_t shapes_repeating = 0x1100;
constexpr uint16_t shapes_turning = 0x4400;

constexpr uint32_t all_ones = 0xffffffffu;

uint8_t kept_bits(uint8_t reg, uint8_t value) {
  if ((four_bit_registers >> reg) & 1u) return value & 0x0F;
  if ((five_bit_registers >> reg) & 1u) return value & 0x1F;
  return value;
}

uint32_t stored(const MusicPlayer& chip, int reg) {
  return chip.registers[reg].load(std::memory_order_relaxed);
}

uint32_t mixer_switch(uint8_t mixer, int bit) {
  return ((mixer >> bit) & 1u) ? all_ones : 0u;
}

void restart_envelope(MusicPlayer& chip, uint8_t shape) {
  chip.envelope_count = 0;
  if (shape & attack_bit) {
    chip.envelope_pos = 0;
    chip.envelope_step = 1;
  } else {
    chip.envelope_pos = envelope_top;
    chip.envelope_step = -1;
  }
}

// Recomputes the state that `reg` feeds; the amplitude registers are read
// directly by the chip's ticks.
void update_derived_state(MusicPlayer& chip, uint8_t reg, uint8_t value) {
  switch (reg) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 5: {
      const int channel = reg / 2;
      chip.tone_period[channel] = stored(chip, 2 * channel) + 256 * stored(chip, 2 * channel + 1);
      break;
    }
    case 6:
      chip.noise_period = 2u * value;
      break;
    case mixer_register:
      for (int channel = 0; channel < 3; ++channel) {
        chip.tone_off[channel] = mixer_switch(value, channel);
        chip.noise_off[channel] = mixer_switch(value, channel + 3);
      }
      break;
    case 11:
    case 12:
      chip.envelope_period = stored(chip, 11) + 256 * stored(chip, 12);
      break;
    case shape_register:
      restart_envelope(chip, value);
      break;
    default:
      break;
  }
}

// Resolves an envelope step that left 0..31, according to the shape in force.
void apply_shape_rule(uint8_t shape, int32_t& pos, int32_t& step) {
  const uint32_t shape_bit = 1u << shape;
  if (shape_bit & shapes_held_silent) {
    pos = 0;
    step = 0;
  } else if (shape_bit & shapes_repeating) {
    pos &= envelope_top;
  } else if (shape_bit & shapes_turning) {
    step = -step;
    pos += step;  // back to the end value, held for one more step
  } else {
    pos = envelope_top;
    step = 0;
  }
}

// A generator's counter while ticks run, held as the ticks left until it fires.
// The counter is incremented on every tick and fires once it reaches its period,
// then restarts from 0; so it fires every max(period, 1) ticks, and on the next
// tick when the period has been lowered below it.
struct Countdown {
  uint32_t every;  // max(period, 1)
  uint32_t left;   // 1..every
};

Countdown start_countdown(uint32_t count, uint32_t period) {
  return {std::max(period, 1u), count >= period ? 1u : period - count};
}

uint32_t count_of(const Countdown& countdown) {
  return countdown.every - countdown.left;
}

// Passes `ticks` ticks, never more than are left; true when the last of them fires.
bool pass(Countdown& countdown, uint32_t ticks) {
  countdown.left -= ticks;
  if (countdown.left != 0) return false;
  countdown.left = countdown.every;
  return true;
}

// The generators, copied out of the player while a run of ticks is in progress so
// that they stay in registers across the calls to the synthesiser (which touches
// none of them).
struct RunningChip {
  Countdown tone_timers[3];
  uint32_t tone_out[3];
  // While a run lasts, the noise's timer counts down to the next firing that may
  // change its output, `noise_run` firings on; `noise_steps` counts the register's
  // steps made so far.
  Countdown noise_timer;
  uint32_t noise_shift, noise_out, noise_run, noise_steps;
  Countdown envelope_timer;
  int32_t envelope_pos, envelope_step;
};

RunningChip load_generators(const MusicPlayer& chip) {
  RunningChip run;
  for (int channel = 0; channel < 3; ++channel) {
    run.tone_timers[channel] = start_countdown(chip.tone_count[channel], chip.tone_period[channel]);
    run.tone_out[channel] = chip.tone_out[channel];
  }
  run.noise_timer = start_countdown(chip.noise_count, chip.noise_period);
  run.noise_shift = chip.noise_shift;
  run.noise_out = chip.noise_out;
  run.envelope_timer = start_countdown(chip.envelope_count, chip.envelope_period);
  run.envelope_pos = chip.envelope_pos;
  run.envelope_step = chip.envelope_step;
  return run;
}

void store_generators(MusicPlayer& chip, const RunningChip& run) {
  for (int channel = 0; channel < 3; ++channel) {
    chip.tone_count[channel] = count_of(run.tone_timers[channel]);
    chip.tone_out[channel] = run.tone_out[channel];
  }
  chip.noise_count = count_of(run.noise_timer);
  chip.noise_shift = run.noise_shift;
  chip.noise_out = run.noise_out;
  chip.envelope_count = count_of(run.envelope_timer);
  chip.envelope_pos = run.envelope_pos;
  chip.envelope_step = run.envelope_step;
}

// One step of the envelope, and the shape's rule when it runs out of 0..31.
void step_envelope(int32_t& pos, int32_t& step, uint8_t shape) {
  pos += step;
  if (pos < 0 || pos > envelope_top) apply_shape_rule(shape, pos, step);
}
void step_envelope(RunningChip& run, uint8_t shape) {
  step_envelope(run.envelope_pos, run.envelope_step, shape);
}

void pass_tone(Countdown& timer, uint32_t& out, uint32_t ticks) {
  if (pass(timer, ticks)) out = ~out;
}

// Passes `ticks` ticks on every generator, firing those due on the last of them,
// in the chip's order: tones A, B, C, noise, envelope.
void pass_generators(RunningChip& run, const MusicPlayer& chip, uint32_t ticks) {
  // Channel by channel rather than in a loop, which keeps the state in registers.
  pass_tone(run.tone_timers[0], run.tone_out[0], ticks);
  pass_tone(run.tone_timers[1], run.tone_out[1], ticks);
  pass_tone(run.tone_timers[2], run.tone_out[2], ticks);
  run.noise_timer.left -= ticks;
  if (run.noise_timer.left == 0) {
    run.noise_shift = few_noise_steps(run.noise_shift, run.noise_run);
    run.noise_steps += run.noise_run;
    run.noise_out = noise_output(run.noise_shift);
    run.noise_run = steps_to_noise_change(run.noise_shift, run.noise_out);
    run.noise_timer.left = run.noise_run * run.noise_timer.every;
  }
  if (pass(run.envelope_timer, ticks)) step_envelope(run, stored(chip, shape_register) & 0x0F);
}

// Ticks up to the next firing of any generator, at most `limit`.
uint32_t ticks_to_next_firing(const RunningChip& run, uint32_t limit) {
  const uint32_t tones =
      std::min(std::min(run.tone_timers[0].left, run.tone_timers[1].left), run.tone_timers[2].left);
  return std::min(std::min(limit, tones), std::min(run.noise_timer.left, run.envelope_timer.left));
}

// What one channel's amplitude register and mixer bits ask for, fixed for a run.
struct ChannelMix {
  bool follows_envelope;
  uint32_t fixed_index;  // 2 × volume + 1
  uint32_t tone_off, noise_off;
};

ChannelMix read_channel_mix(const MusicPlayer& chip, int channel) {
  const uint32_t amplitude = stored(chip, first_amplitude_register + channel);
  return {(amplitude & envelope_mode_bit) != 0, 2 * (amplitude & 0x0F) + 1, chip.tone_off[channel],
          chip.noise_off[channel]};
}

// A channel at fixed volume 0 is silent whatever its tone and noise do.
bool silent(const ChannelMix& mix) {
  return !mix.follows_envelope && mix.fixed_index == 1;
}

// The generators that cannot change the mix in a run of ticks, which the run leaves
// aside and passes in one go at its end: a tone its channel switches off or cannot
// sound, the noise when no channel that can sound takes it, the envelope when no
// channel follows it or it is held.
struct QuietGenerators {
  bool tone[3];
  bool noise;
  bool envelope;
};

QuietGenerators quiet_generators(const RunningChip& run, const ChannelMix (&mixes)[3]) {
  QuietGenerators quiet{{}, true, true};
  for (int channel = 0; channel < 3; ++channel) {
    const ChannelMix& mix = mixes[channel];
    quiet.tone[channel] = mix.tone_off != 0 || silent(mix);
    if (mix.noise_off == 0 && !silent(mix)) quiet.noise = false;
    if (mix.follows_envelope) quiet.envelope = false;
  }
  if (run.envelope_step == 0) quiet.envelope = true;
  return quiet;
}

// A timer left aside for a run: it neither fires nor shortens the run's steps.
constexpr uint32_t parked_left = 1u << 31;

// Passes `ticks` ticks at once; returns how often the timer fired.
uint64_t pass_many(Countdown& countdown, uint64_t ticks) {
  if (ticks < countdown.left) {
    countdown.left -= static_cast<uint32_t>(ticks);
    return 0;
  }
  ticks -= countdown.left;
  countdown.left = countdown.every - static_cast<uint32_t>(ticks % countdown.every);
  return 1 + ticks / countdown.every;
}

// The quiet generators' timers as they stood, while the run has them parked, and
// the noise's, which the run replaces by a countdown to its next change.
struct ParkedTimers {
  Countdown tone[3];
  Countdown noise;
  Countdown envelope;
};

ParkedTimers park(RunningChip& run, const QuietGenerators& quiet) {
  const ParkedTimers saved{{run.tone_timers[0], run.tone_timers[1], run.tone_timers[2]},
                           run.noise_timer,
                           run.envelope_timer};
  for (int channel = 0; channel < 3; ++channel) {
    if (quiet.tone[channel]) run.tone_timers[channel].left = parked_left;
  }
  run.noise_steps = 0;
  if (quiet.noise) {
    run.noise_timer.left = parked_left;
  } else {
    run.noise_run = steps_to_noise_change(run.noise_shift, run.noise_out);
    run.noise_timer.left += (run.noise_run - 1) * run.noise_timer.every;
  }
  if (quiet.envelope) run.envelope_timer.left = parked_left;
  return saved;
}

// Gives the quiet generators the `ticks` the run lasted, firing each as often as
// it would have fired tick by tick, and the noise the steps it has still to make.
void unpark(RunningChip& run, const QuietGenerators& quiet, const ParkedTimers& saved,
            uint32_t ticks, uint8_t shape) {
  for (int channel = 0; channel < 3; ++channel) {
    if (!quiet.tone[channel]) continue;
    run.tone_timers[channel] = saved.tone[channel];
    if (pass_many(run.tone_timers[channel], ticks) & 1u) run.tone_out[channel] ^= all_ones;
  }
  // The noise always made its steps as they fell due, and changes of its output only.
  run.noise_timer = saved.noise;
  const auto noise_steps = static_cast<uint32_t>(pass_many(run.noise_timer, ticks));
  run.noise_shift = advance_noise_shift(run.noise_shift, noise_steps - run.noise_steps);
  run.noise_out = noise_output(run.noise_shift);
  if (quiet.envelope) {
    run.envelope_timer = saved.envelope;
    for (uint64_t fires = pass_many(run.envelope_timer, ticks); fires > 0; --fires) {
      if (run.envelope_step == 0) break;
      step_envelope(run, shape);
    }
  }
}

uint32_t level_index(const RunningChip& run, const ChannelMix& mix, int channel) {
  const uint32_t index =
      mix.follows_envelope ? static_cast<uint32_t>(run.envelope_pos) : mix.fixed_index;
  return index & (run.noise_out | mix.noise_off) & (run.tone_out[channel] | mix.tone_off);
}

// --- running generators on without sound, for a seek: each in one step, however
// many ticks.

// The noise register's steps are linear on its complement's low 17 bits (the
// complement feeds back bit 16 XOR bit 13), so k steps are a 17 × 17 matrix over
// GF(2): kept as the powers 2^i of one step, each by the images of the 17 bits.
constexpr int noise_bits = 17;
constexpr uint32_t noise_mask = (1u << noise_bits) - 1;
constexpr uint32_t noise_cycle = noise_mask;  // states the register runs through
struct NoiseMatrix {
  uint32_t image[noise_bits];
};
constexpr uint32_t times(const NoiseMatrix& matrix, uint32_t bits) {
  uint32_t result = 0;
  for (int bit = 0; bit < noise_bits; ++bit) {
    if ((bits >> bit) & 1u) result ^= matrix.image[bit];
  }
  return result;
}
struct NoisePowers {
  NoiseMatrix power[noise_bits];
};
constexpr NoisePowers noise_powers() {
  NoisePowers powers{};
  for (int bit = 0; bit < noise_bits; ++bit) {
    const uint32_t complement = 1u << bit;
    powers.power[0].image[bit] =
        ((complement << 1) | (((complement >> 16) ^ (complement >> 13)) & 1u)) & noise_mask;
  }
  for (int i = 1; i < noise_bits; ++i) {
    for (int bit = 0; bit < noise_bits; ++bit) {
      powers.power[i].image[bit] = times(powers.power[i - 1], powers.power[i - 1].image[bit]);
    }
  }
  return powers;
}
constexpr NoisePowers noise_step_powers = noise_powers();

// The register after `steps` steps. The bits above 16 that the shifts carry along
// are dropped: none is ever read.
constexpr uint32_t skip_noise_shift(uint32_t shift, uint64_t steps) {
  uint32_t complement = ~shift & noise_mask;
  const uint32_t reduced = static_cast<uint32_t>(steps % noise_cycle);
  for (int i = 0; i < noise_bits; ++i) {
    if ((reduced >> i) & 1u) complement = times(noise_step_powers.power[i], complement);
  }
  return ~complement & noise_mask;
}
static_assert(skip_noise_shift(noise_seed, 3) ==
              (next_noise_shift(next_noise_shift(next_noise_shift(noise_seed))) & noise_mask));
static_assert(skip_noise_shift(noise_seed, noise_cycle) == noise_seed);

// Envelope steps that leave it where `steps` steps would: its ramps repeat every
// 64 steps or end held within 33.
constexpr uint64_t envelope_cycle = 64;
uint32_t equivalent_envelope_steps(uint64_t steps) {
  return static_cast<uint32_t>(steps < envelope_cycle ? steps
                                                      : envelope_cycle + steps % envelope_cycle);
}

constexpr int noise_generator = 3;
constexpr int envelope_generator = 4;

// The generator whose running a register changes (tone periods, noise period,
// envelope period); -1 for the others. The shape restarts the envelope instead.
int driven_generator(uint8_t reg) {
  if (reg <= 5) return reg / 2;
  if (reg == 6) return noise_generator;
  if (reg == 11 || reg == 12) return envelope_generator;
  return -1;
}

// No ticks change nothing: a count left above a lowered period stays so until a
// tick comes, when it fires.
void skip_generator(MusicPlayer& chip, int generator, uint64_t ticks) {
  if (ticks == 0) return;
  if (generator < noise_generator) {
    Countdown timer = start_countdown(chip.tone_count[generator], chip.tone_period[generator]);
    if (pass_many(timer, ticks) & 1u) chip.tone_out[generator] = ~chip.tone_out[generator];
    chip.tone_count[generator] = count_of(timer);
  } else if (generator == noise_generator) {
    Countdown timer = start_countdown(chip.noise_count, chip.noise_period);
    const uint64_t steps = pass_many(timer, ticks);
    chip.noise_count = count_of(timer);
    if (steps == 0) return;
    chip.noise_shift = skip_noise_shift(chip.noise_shift, steps);
    chip.noise_out = noise_output(chip.noise_shift);
  } else {
    Countdown timer = start_countdown(chip.envelope_count, chip.envelope_period);
    const uint32_t steps = equivalent_envelope_steps(pass_many(timer, ticks));
    chip.envelope_count = count_of(timer);
    const uint8_t shape = stored(chip, shape_register) & 0x0F;
    for (uint32_t step = 0; step < steps; ++step) {
      step_envelope(chip.envelope_pos, chip.envelope_step, shape);
    }
  }
}

}  // namespace

void MusicPlayer::write_register_skipping(SkipClock& clock, uint32_t tick, uint8_t reg,
                                          uint8_t value) {
  const uint64_t at = clock.frame_start + tick;
  const uint8_t kept = kept_bits(reg, value);
  const int generator = driven_generator(reg);
  if (reg == shape_register) {
    clock.reached[envelope_generator] = at;  // the restart forgets how it ran before
  } else if (generator >= 0 && kept != stored(*this, reg)) {
    skip_generator(*this, generator, at - clock.reached[generator]);
    clock.reached[generator] = at;
  }
  registers[reg].store(kept, std::memory_order_relaxed);
  update_derived_state(*this, reg, kept);
}

void MusicPlayer::skip_generators_to(SkipClock& clock, uint32_t tick) {
  const uint64_t at = clock.frame_start + tick;
  for (int generator = 0; generator < SkipClock::generators; ++generator) {
    skip_generator(*this, generator, at - clock.reached[generator]);
    clock.reached[generator] = at;
  }
}

void MusicPlayer::write_register(uint8_t reg, uint8_t value) {
  write_register_at((now * tick_factor) >> 16, reg, value);
}

// The value is stored before the ticks run, so a write to an amplitude register
// or the shape already applies to the ticks that it runs.
void MusicPlayer::write_register_at(uint32_t tick, uint8_t reg, uint8_t value) {
  const uint8_t kept = kept_bits(reg, value);
  registers[reg].store(kept, std::memory_order_relaxed);
  run_chip_to(tick);
  update_derived_state(*this, reg, kept);
}

void MusicPlayer::advance_chip() {
  run_chip_to((now * tick_factor) >> 16);
}

void MusicPlayer::run_chip_to(uint32_t target) {
  const ChannelMix mixes[3] = {read_channel_mix(*this, 0), read_channel_mix(*this, 1),
                               read_channel_mix(*this, 2)};
  const uint32_t reached = ticks_done;
  ticks_done = target;
  if (reached >= target) return;

  // Between firings no generator output changes, so neither does the mix: the
  // ticks up to the next firing are passed together. The first tick is always
  // mixed, since the levels in force may not yet reflect a register just written.
  RunningChip run = load_generators(*this);
  const QuietGenerators quiet = quiet_generators(run, mixes);
  const ParkedTimers saved = park(run, quiet);
  uint32_t tick = reached;
  uint32_t ticks = 1;
  for (;;) {
    tick += ticks;
    pass_generators(run, *this, ticks);
    const uint32_t a = level_index(run, mixes[0], 0);
    const uint32_t b = level_index(run, mixes[1], 1);
    const uint32_t c = level_index(run, mixes[2], 2);
    const int32_t left = level_tables[0][a] + level_tables[2][b] + level_tables[4][c];
    const int32_t right = level_tables[1][a] + level_tables[3][b] + level_tables[5][c];
    if (left != level_left || right != level_right) {
      render_to(pace.position_of_tick(tick));
      level_left = left;
      level_right = right;
    }
    if (tick == target) break;
    ticks = ticks_to_next_firing(run, target - tick);
  }
  unpark(run, quiet, saved, target - reached, stored(*this, shape_register) & 0x0F);
  store_generators(*this, run);
}

// The chip runs up to the write's time with the registers as they stood; the
// write itself then runs nothing.
void MusicPlayer::FrameWriter::write(uint32_t cycle, uint8_t reg, uint8_t value) {
  const uint32_t tick = player.pace.tick_at_cycle(cycle);
  player.run_chip_to(tick);
  player.write_register_at(tick, reg, value);
}

}  // namespace volmira
