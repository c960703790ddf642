#include "sound/music_player.h"

#include "sound/noise_register.h"

namespace volmira {
namespace {

// Sound timing: 71680 time units per tune frame, chip ticks of 8 clock cycles,
// 64 output positions per sample.
constexpr uint32_t time_units_per_frame = 71680;
constexpr uint32_t output_sample_rate = 44100;
constexpr uint32_t tune_frame_rate = 50;
constexpr uint32_t channel_amplitude = 8000;  // one channel at full volume and full pan
constexpr uint32_t positions_per_frame = 882 * 64;
constexpr uint32_t cycles_per_tick = 8;
// Fixed-point scale of tick_factor (ticks per time unit).
constexpr uint32_t tick_factor_scale = 65536;

}  // namespace

MusicPlayer::MusicPlayer(SoundDevice& device) : device(device) {
  frame_time = time_units_per_frame;
  now = time_units_per_frame;
  sample_rate = output_sample_rate;
  chip_clock = chip_clock_hz;
  frame_rate = tune_frame_rate;
  amplitude = channel_amplitude;
  frame_positions = positions_per_frame;
  level_left = 0;
  level_right = 0;

  open_output();

  tick_factor = chip_clock / frame_rate * (tick_factor_scale / cycles_per_tick) / frame_time;
  position_factor = disk_position_factor;

  use_stereo();
  noise_shift = noise_seed;

  // Every register is written twice, flipped and then as it was, so that all
  // derived state is computed from the register file and the envelope restarts.
  for (uint8_t reg = 0; reg < register_count; ++reg) {
    const uint8_t value = registers[reg].load(std::memory_order_relaxed);
    write_register(reg, value ^ 1);
    write_register(reg, value);
  }

  build_step_table();
  initial_chip = chip_state();
}

}  // namespace volmira
