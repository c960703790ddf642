#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "sound/chip_tune.h"
#include "sound/frame_pace.h"
#include "sound/recorded_frames.h"
#include "sound/sound_device.h"

namespace volmira {

// The chip's whole state, its registers and generators and the levels they give.
struct ChipState {
  uint8_t registers[14];
  uint32_t tone_period[3], noise_period, envelope_period, tone_off[3], noise_off[3];
  uint32_t tone_count[3], noise_count, envelope_count;
  int32_t envelope_pos, envelope_step;
  uint32_t tone_out[3], noise_out, noise_shift;
  int32_t level_left, level_right;
};

// How far a replay without sound has run each generator (tones A, B, C, noise,
// envelope), in ticks from the replay's start, and where the current frame began:
// a generator is run on only when a write changes how it runs, or at the end.
struct SkipClock {
  static constexpr int generators = 5;
  uint64_t frame_start = 0;
  uint64_t reached[generators] = {};
};

// The one music player, shared by the main thread and the audio thread: tune
// state, output ring, synthesis and the emulated sound chip. Members follow the
// order of the player's data model; the operations are spread over the files
// named beside them.
struct MusicPlayer {
  static constexpr int register_count = 14;
  static constexpr uint32_t chip_clock_hz = 1774400;  // the clock the tunes' periods count
  static constexpr int ring_slots = 6;
  // A slot is queued once it holds 20 ms, 882 stereo samples of 4 bytes: a tune
  // frame of 50 Hz or slower fills it alone, faster ones share it.
  static constexpr uint32_t slot_bytes = 3528;
  static constexpr uint32_t largest_frame_samples = 44100 / lowest_frame_rate_hz;
  static constexpr uint32_t slot_capacity = slot_bytes + 4 * largest_frame_samples;

  // Constructs in the documented order: constants, open_output, timing factors,
  // use_stereo, noise seed, register write-back, build_step_table.
  explicit MusicPlayer(SoundDevice& device);  // music_player.cpp
  MusicPlayer(const MusicPlayer&) = delete;
  MusicPlayer& operator=(const MusicPlayer&) = delete;

  // --- tune state (player/tune_loader.cpp)
  void reset_tune();
  void parse_tune();
  void load_tune(uint32_t asset_id);
  // As load_tune, for tune bytes that are not an embedded asset; they are used
  // in place and must outlive their playing.
  void load_tune_data(const uint8_t* data);
  // As load_tune, for a tune of any setup, played through its frame writes.
  void load_chip_tune(ChipTune& tune);
  void start_tune(ChipTune& tune);
  void stop();

  // --- seeking (sound/tune_seek.cpp)
  // Moves the tune playing to `frame` (below its frame count) as though it had
  // played there from its start: the frames before are replayed into the chip
  // without sound, so that those after sound as they would have. The frame in
  // progress is waited for; nothing is allocated.
  void seek_to_frame(uint32_t frame);
  // The same, made by the audio thread before its next frame (or, for a tune that
  // prepares for it first, before a later one), so that the main thread never
  // waits for the replay; a later request replaces it, and a load or a stop drops it.
  void request_seek(uint32_t frame);
  // The frame a seek asked for and not yet made, or else the frame reached: where a
  // seek by an offset counts from.
  uint32_t seek_base() const;
  // With the frame lock held: the seek asked for, if any, unless the tune is stopped.
  void make_requested_seek();
  // With the frame lock held: the replay of a seek.
  void replay_to(uint32_t frame);
  ChipState chip_state() const;
  void restore_chip_state(const ChipState& state);

  // --- frame player (sound/frame_player.cpp)
  void play_frame();
  // Renders frame `frame_index` into frame_buffer, with the frame lock held: the
  // body of play_frame, before the submission.
  void render_frame();
  [[noreturn]] static void audio_thread_loop(void* player);

  // --- output ring (player/output_ring.cpp)
  void open_output();
  void start_audio_thread();
  // Adds the frame's samples to the slot being filled and queues the slot once it
  // holds slot_bytes.
  void submit_frame();
  // Queues the slot being filled, if it holds anything: at a tune's end.
  void queue_slot();
  // Reclaims played slots, waiting while the ring is full: the first steps of
  // submit_frame, which play_frame also takes before it locks a frame attempt.
  void wait_for_ring_room();

  // --- synthesis (sound/synthesis.cpp)
  void render_to(uint32_t target);
  void render_across(uint32_t target);
  void build_level_tables(const uint8_t* pans);
  void use_stereo();
  void use_mono();
  // The level tables for the current tune's layout and volumes, in the mode last chosen.
  void build_tune_level_tables();
  void build_step_table();

  // --- sound chip (sound/sound_chip.cpp)
  // At the tick that `now` names.
  void write_register(uint8_t reg, uint8_t value);
  void write_register_at(uint32_t tick, uint8_t reg, uint8_t value);
  void advance_chip();
  // Runs the chip's ticks after ticks_done up to `target` of the current frame.
  void run_chip_to(uint32_t target);
  // A write at `tick` of the current frame in a replay without sound: the generator
  // the register drives is first run on to that tick, without sound, when the value
  // changes how it runs.
  void write_register_skipping(SkipClock& clock, uint32_t tick, uint8_t reg, uint8_t value);
  // Runs every generator on to `tick` of the current frame without sound.
  void skip_generators_to(SkipClock& clock, uint32_t tick);

  SoundDevice& device;

  std::atomic<bool> stopped{false};
  std::atomic<bool> finished{false};
  uint32_t frame_count = 0;
  // Written by the audio thread as it plays, read by the main thread for the position.
  std::atomic<uint32_t> frame_index{0};
  static constexpr uint32_t no_seek = UINT32_MAX;
  std::atomic<uint32_t> seek_request{no_seek};  // the frame a seek asked for
  std::atomic<uint32_t> seeks_made{0};          // counted as each is made, after frame_index
  char title[255] = {};
  char credit[255] = {};
  uint32_t frame_buffer[16384] = {};
  const uint8_t* tune_data = nullptr;
  const uint8_t* register_planes = nullptr;
  uint32_t ring_size = 0;
  uint32_t frame_positions = 0;
  uint32_t tick_factor = 0;
  uint32_t position_factor = 0;
  uint32_t frame_bytes = 0;
  uint32_t frame_time = 0;
  uint32_t chip_clock = 0;
  uint32_t frame_rate = 0;
  uint32_t sample_rate = 0;
  uint32_t amplitude = 0;
  int32_t level_left = 0;
  int32_t level_right = 0;
  uint32_t now = 0;
  uint32_t position = 0;
  uint32_t next_left = 0;
  uint32_t next_right = 0;
  uint32_t open_left = 0;
  uint32_t open_right = 0;
  uint32_t ring_write = 0;
  uint32_t ring_read = 0;
  // Atomic bytes: the level meters read 8 to 10 and `stop` clears them on the
  // main thread while the audio thread plays.
  std::atomic<uint8_t> registers[register_count] = {};

  // Chip generator state, channels A, B, C.
  uint32_t tone_period[3] = {};
  uint32_t noise_period = 0;
  uint32_t envelope_period = 0;
  uint32_t tone_off[3] = {};
  uint32_t noise_off[3] = {};
  uint32_t ticks_done = 0;
  uint32_t tone_count[3] = {};
  uint32_t noise_count = 0;
  uint32_t envelope_count = 0;
  int32_t envelope_pos = 0;
  int32_t envelope_step = 0;
  uint32_t tone_out[3] = {};
  uint32_t noise_out = 0;
  uint32_t noise_shift = 0;

  // Tables: A left, A right, B left, B right, C left, C right, by level index.
  int32_t level_tables[6][32] = {};
  int32_t step_table[128] = {};

  // Output ring: one header and one slot of storage per ring entry.
  SoundBuffer wave_headers[ring_slots];
  uint8_t ring_storage[ring_slots][slot_capacity] = {};

  // Held by the audio thread for a whole frame attempt and by the main thread's
  // load_tune, stop, use_stereo and use_mono, so that neither sees the other half done.
  // The audio thread waits for room in the ring before it takes the lock, so an
  // attempt never holds it while waiting for the device: the main thread waits at
  // most for one frame's synthesis.
  std::mutex frame_lock;

  // The tune playing and how its frames fall on the output; the disk's own tunes
  // play through disk_tune, a view of their register planes.
  ChipTune* tune = nullptr;
  RecordedFrames disk_tune;
  FramePace pace;
  // The chip as the player was built: where a tune played alone (as volmira-render
  // plays it) starts, and so where a seek replays it from.
  ChipState initial_chip;
  ChipSetup tables_setup;    // the setup the level tables were built for
  bool mono_output = false;  // use_mono was chosen last
  uint32_t slot_fill = 0;    // bytes in the slot being filled, ring_storage[ring_write]

  // Where the tune's frames write: the chip, at the time each write names.
  struct FrameWriter final : ChipBus {
    explicit FrameWriter(MusicPlayer& player) : player(player) {}
    void write(uint32_t cycle, uint8_t reg, uint8_t value) override;
    MusicPlayer& player;
  } frame_writer{*this};
};

// Lays down the levels in force from `position` up to `target`. Within one sample
// period only the partial sums of the open and the next sample grow: the case of
// most level changes, kept here so that the chip's runs take it without a call.
inline void MusicPlayer::render_to(uint32_t target) {
  if (position / 64 != target / 64) {
    render_across(target);
    return;
  }
  const uint32_t left = static_cast<uint32_t>(level_left);
  const uint32_t right = static_cast<uint32_t>(level_right);
  const uint32_t from_phase = position % 64;
  const uint32_t to_phase = target % 64;
  const uint32_t open_weight = step_table[64 + to_phase] - step_table[64 + from_phase];
  const uint32_t next_weight = step_table[to_phase] - step_table[from_phase];
  open_left += left * open_weight;
  open_right += right * open_weight;
  next_left += left * next_weight;
  next_right += right * next_weight;
  position = target;
}

}  // namespace volmira
