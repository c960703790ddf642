#include <algorithm>

#include "sound/music_player.h"

namespace volmira {
namespace {

// Where a tune's frames write during a seek's replay: the chip, without sound.
struct SkippingWriter final : ChipBus {
  SkippingWriter(MusicPlayer& player, SkipClock& clock) : player(player), clock(clock) {}
  void write(uint32_t cycle, uint8_t reg, uint8_t value) override {
    player.write_register_skipping(clock, player.pace.tick_at_cycle(cycle), reg, value);
  }
  MusicPlayer& player;
  SkipClock& clock;
};

}  // namespace

void MusicPlayer::seek_to_frame(uint32_t frame) {
  {
    std::lock_guard lock(frame_lock);
    replay_to(frame);
  }
  device.wake();
}

void MusicPlayer::request_seek(uint32_t frame) {
  seek_request = frame;
  device.wake();
}

uint32_t MusicPlayer::seek_base() const {
  const uint32_t asked = seek_request;
  return asked != no_seek ? asked : frame_index.load();
}

// The request is cleared once the seek is made, and only if no other came
// meanwhile: seek_base finds either the request or the frame it led to. A tune not
// ready for it yet plays on meanwhile, so that the audio thread never takes long.
void MusicPlayer::make_requested_seek() {
  uint32_t asked = seek_request;
  if (asked == no_seek || stopped) return;
  if (tune != nullptr && !tune->prepare_seek_to(std::min(asked, frame_count))) return;
  replay_to(asked);
  seek_request.compare_exchange_strong(asked, no_seek);
}

// The chip starts as it was built, as it does for a tune played alone, so the
// sound from the seek on is that of such a play. The frames before the last are
// replayed without sound, each generator run on in one step whenever a write
// changes how it runs; the last is rendered as it would be played, and its sound
// dropped, for the levels it leaves, which the next frame starts from. A Z80 tune
// replays the writes it has recorded ahead, and runs its program on from a
// checkpoint for the rest.
void MusicPlayer::replay_to(uint32_t frame) {
  if (!tune) return;
  frame = std::min(frame, frame_count);
  restore_chip_state(initial_chip);
  pace.start(tune->setup);
  SkipClock clock;
  SkippingWriter writer(*this, clock);
  for (uint32_t quiet = 0; quiet + 1 < frame; ++quiet) {
    pace.begin_frame();
    tune->replay_frame(quiet, writer);
    clock.frame_start += pace.ticks;
    pace.end_frame();
  }
  if (frame > 0) {
    skip_generators_to(clock, 0);
    frame_index = frame - 1;
    render_frame();
  }
  frame_index = frame;
  ++seeks_made;
  slot_fill = 0;
  finished = false;
}

ChipState MusicPlayer::chip_state() const {
  ChipState state{};
  for (int reg = 0; reg < register_count; ++reg) state.registers[reg] = registers[reg];
  std::copy_n(tone_period, 3, state.tone_period);
  state.noise_period = noise_period;
  state.envelope_period = envelope_period;
  std::copy_n(tone_off, 3, state.tone_off);
  std::copy_n(noise_off, 3, state.noise_off);
  std::copy_n(tone_count, 3, state.tone_count);
  state.noise_count = noise_count;
  state.envelope_count = envelope_count;
  state.envelope_pos = envelope_pos;
  state.envelope_step = envelope_step;
  std::copy_n(tone_out, 3, state.tone_out);
  state.noise_out = noise_out;
  state.noise_shift = noise_shift;
  state.level_left = level_left;
  state.level_right = level_right;
  return state;
}

void MusicPlayer::restore_chip_state(const ChipState& state) {
  for (int reg = 0; reg < register_count; ++reg) registers[reg] = state.registers[reg];
  std::copy_n(state.tone_period, 3, tone_period);
  noise_period = state.noise_period;
  envelope_period = state.envelope_period;
  std::copy_n(state.tone_off, 3, tone_off);
  std::copy_n(state.noise_off, 3, noise_off);
  std::copy_n(state.tone_count, 3, tone_count);
  noise_count = state.noise_count;
  envelope_count = state.envelope_count;
  envelope_pos = state.envelope_pos;
  envelope_step = state.envelope_step;
  std::copy_n(state.tone_out, 3, tone_out);
  noise_out = state.noise_out;
  noise_shift = state.noise_shift;
  level_left = state.level_left;
  level_right = state.level_right;
}

}  // namespace volmira
