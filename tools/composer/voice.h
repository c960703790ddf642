#pragma once

#include "tools/composer/song.h"

namespace volmira::composer {

// What one voice puts on its channel in one frame.
struct VoiceFrame {
  int period = 0;
  int amplitude = 0;  // 0..15, or envelope_amplitude
  int mix = 0;        // packed as in the instrument's mix table
  int envelope_period = 0;
  int envelope_shape = no_envelope;  // of an envelope instrument
  bool restarts_envelope = false;
};

// One note at a time on a channel: an instrument's tables played frame by
// frame, with ornament, row volume, vibrato, portamento and release.
class Voice {
 public:
  void start(const Instrument& instrument, int semitone, int row_volume, const Ornament* ornament,
             int ornament_speed);
  // Changes the pitch without restarting the tables; a portamento slides there
  // over `glide_frames` frames (0 jumps at once).
  void bend(int semitone, const Ornament* ornament, int ornament_speed, int glide_frames);
  void release();
  void cut() { instrument_ = nullptr; }
  // Starts the sounding note again from its first frame (tables, ornament,
  // envelope), keeping its row volume and pitch slide.
  void retrigger();
  // Row effects: the row volume moves by `steps` (within 0..15), the tone period
  // by `period` for the rest of the note.
  void slide_volume(int steps);
  void slide_pitch(int period);
  // Writes the envelope shape again in the next frame, after another note took
  // the envelope over.
  void restart_envelope() { restart_pending_ = sounding() && instrument_->envelope.used(); }

  bool sounding() const { return instrument_ != nullptr; }
  // True once a non-looping volume table has been played to its end.
  bool table_ended() const;
  VoiceFrame next_frame();

 private:
  int base_period();
  int bent_period(int period) const;
  void drive_envelope(VoiceFrame& out);
  static int noise_following(int mix, int period);

  const Instrument* instrument_ = nullptr;
  const Ornament* ornament_ = nullptr;
  int ornament_speed_ = 1;
  int semitone_ = 0;
  int row_volume_ = 15;
  int frame_ = 0;
  int ornament_frame_ = 0;
  bool released_ = false;
  int release_frame_ = 0;
  bool restart_pending_ = false;
  int glide_from_ = 0;
  int glide_frames_ = 0;
  int glide_done_ = 0;
  int last_period_ = 0;
  int pitch_slide_ = 0;
};

}  // namespace volmira::composer
