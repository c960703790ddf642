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

void step_tones(MusicPlayer& chip) {
  for (int channel = 0; channel < 3; ++channel) {
    if (++chip.tone_count[channel] >= chip.tone_period[channel]) {
      chip.tone_count[channel] = 0;
      chip.tone_out[channel] = ~chip.tone_out[channel];
    }
  }
}

void step_noise(MusicPlayer& chip) {
  if (++chip.noise_count >= chip.noise_period) {
    chip.noise_count = 0;
    chip.noise_shift = next_noise_shift(chip.noise_shift);
    chip.noise_out = noise_output(chip.noise_shift);
  }
}

void step_envelope(MusicPlayer& chip) {
  if (++chip.envelope_count >= chip.envelope_period) {
    chip.envelope_count = 0;
    chip.envelope_pos += chip.envelope_step;
    if (chip.envelope_pos < 0 || chip.envelope_pos > envelope_top) {
      apply_shape_rule(stored(chip, shape_register) & 0x0F, chip.envelope_pos, chip.envelope_step);
    }
  }
}

// What one channel's amplitude register asks for, read once per advance.
struct ChannelAmplitude {
  bool follows_envelope;
  uint32_t fixed_index;  // 2 × volume + 1
};

ChannelAmplitude read_amplitude(const MusicPlayer& chip, int channel) {
  const uint32_t amplitude = stored(chip, first_amplitude_register + channel);
  return {(amplitude & envelope_mode_bit) != 0, 2 * (amplitude & 0x0F) + 1};
}

uint32_t level_index(const MusicPlayer& chip, const ChannelAmplitude& amplitude, int channel) {
  const uint32_t index =
      amplitude.follows_envelope ? static_cast<uint32_t>(chip.envelope_pos) : amplitude.fixed_index;
  return index & (chip.noise_out | chip.noise_off[channel]) &
         (chip.tone_out[channel] | chip.tone_off[channel]);
}

}  // namespace

void MusicPlayer::write_register(uint8_t reg, uint8_t value) {
  const uint8_t kept = kept_bits(reg, value);
  registers[reg].store(kept, std::memory_order_relaxed);
  advance_chip();
  update_derived_state(*this, reg, kept);
}

void MusicPlayer::advance_chip() {
  const uint32_t target = (now * tick_factor) >> 16;
  const ChannelAmplitude amplitudes[3] = {read_amplitude(*this, 0), read_amplitude(*this, 1),
                                          read_amplitude(*this, 2)};
  const uint32_t first = ticks_done + 1;
  const uint32_t reached = ticks_done;
  ticks_done = target;
  if (reached >= target) return;

  for (uint32_t tick = first; tick <= target; ++tick) {
    step_tones(*this);
    step_noise(*this);
    step_envelope(*this);
    const uint32_t a = level_index(*this, amplitudes[0], 0);
    const uint32_t b = level_index(*this, amplitudes[1], 1);
    const uint32_t c = level_index(*this, amplitudes[2], 2);
    const int32_t left = level_tables[0][a] + level_tables[2][b] + level_tables[4][c];
    const int32_t right = level_tables[1][a] + level_tables[3][b] + level_tables[5][c];
    if (left != level_left || right != level_right) {
      render_to((tick * position_factor) >> 14);
      level_left = left;
      level_right = right;
    }
  }
}

}  // namespace volmira
