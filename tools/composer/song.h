#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "tools/composer/value_table.h"

namespace volmira::composer {

constexpr int channel_count = 3;
constexpr int envelope_amplitude = 16;  // amplitude register value: follow the envelope

// The `mix` table packs a frame's mixer choice into one value.
constexpr int mix_tone = 1;
constexpr int mix_noise = 2;
constexpr int mix_noise_follows_note = 4;  // the bits above divide the tone period
constexpr int mix_noise_shift = 8;         // noise period (or divisor) in the bits above
constexpr int mix_value(bool tone, bool noise, int noise_period) {
  return (tone ? mix_tone : 0) | (noise ? mix_noise : 0) | noise_period << mix_noise_shift;
}
constexpr int highest_noise_divisor = 4095;

struct Vibrato {
  int delay = 0;  // frames before it starts
  int cents = 0;  // depth either side
  int cycle = 0;  // frames per cycle; 0 means no vibrato
};

constexpr int no_envelope = -1;
constexpr int highest_envelope_period = 65535;

// The hardware envelope an instrument drives: its shape (register 13) and its
// period, fixed per frame or, without a table, locked to the note's tone and
// moved from there by `offsets`. An instrument that `shares` the envelope drives
// none: its `e` frames follow the envelope another channel drives.
struct Envelope {
  int shape = no_envelope;  // 0..15
  ValueTable periods;       // empty: locked to the note
  ValueTable offsets{{0}};  // added to a locked period, per frame
  bool shares = false;

  bool used() const { return shape != no_envelope; }
  bool locked() const { return periods.values.empty(); }
};

struct Instrument {
  std::string name;
  ValueTable volume;  // 0..15, or envelope_amplitude
  ValueTable arpeggio{{0}};
  ValueTable pitch{{0}};
  ValueTable mix{{mix_tone}};
  std::vector<int> release;  // volumes after a note-off, played once
  Vibrato vibrato;
  int detune_cents = 0;  // a steady offset from the note, to thicken a doubled line
  Envelope envelope;
};

struct Ornament {
  std::string name;
  ValueTable offsets;
};

// What a row's effect column does to its channel within the row, frame k of the
// row counting from 0; `none` leaves a field unused.
constexpr int no_effect = -1;
struct RowEffects {
  int volume_slide = 0;        // row volume steps added at each slide frame
  int volume_slide_every = 1;  // a slide frame every this many frames, from k = this
  int pitch_slide = 0;         // tone period added at each slide frame (+ is lower)
  int pitch_slide_every = 1;
  int retrigger = no_effect;  // the note restarts at k = n, 2n, ...
  int delay = no_effect;      // the row's note (or note-off) waits until k = n
  int cut = no_effect;        // the note stops at once at k = n
};

// One row of a track. A note row with `instrument` or `volume` -1 uses the
// track's current one.
struct Row {
  enum class Kind { hold, off, note };
  Kind kind = Kind::hold;
  int semitone = 0;
  bool transposable = true;  // false for drum hits
  int instrument = -1;
  bool sticky_instrument = true;
  int volume = -1;
  bool sticky_volume = true;
  int ornament = -1;
  int ornament_speed = 1;
  bool legato = false;
  int portamento_frames = 0;
  RowEffects effects{};
};

struct Track {
  std::string name;
  int instrument = -1;  // reset to at each start of the track, -1 for none
  int volume = -1;
  std::vector<Row> rows;
};

// Which chip channel each written channel (A, B, C of the order list) sounds
// on: placement[w] is the chip channel of written channel w.
using Placement = std::array<int, channel_count>;
constexpr Placement straight_placement{0, 1, 2};

// One line of the order list.
struct Step {
  std::array<int, channel_count> track{-1, -1, -1};
  std::array<int, channel_count> transpose{};
  std::array<int, channel_count> overlay{-1, -1, -1};
  std::vector<int> tempo;              // empty: the tempo in force goes on
  std::optional<Placement> placement;  // none: the placement in force goes on
  int rows = 0;
  int repeat = 1;
  int line = 0;
};

struct Song {
  int id = 0;
  std::string title;
  std::string credit;
  int frames = 0;
  int loop_frame = 0;
  int fade = 0;
  std::vector<int> tempo{6};
  Placement placement = straight_placement;
  std::vector<Instrument> instruments;
  std::vector<Ornament> ornaments;
  std::vector<Track> tracks;
  std::vector<Step> order;
};

}  // namespace volmira::composer
