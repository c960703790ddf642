#include "tools/composer/voice.h"

#include <algorithm>
#include <cmath>

#include "tools/composer/note_table.h"

namespace volmira::composer {

namespace {
constexpr double cents_per_octave = 1200.0;
constexpr double two_pi = 6.283185307179586;

// Envelope steps per period of the saw (32) and triangle (64) shapes, over the
// tone's 2 half-periods: tone period = ratio x envelope period keeps them in tune.
// A one-shot shape locked to the note ramps once in one tone period.
int envelope_ratio(int shape) {
  return shape == 10 || shape == 14 ? 32 : 16;
}
}  // namespace

void Voice::start(const Instrument& instrument, int semitone, int row_volume,
                  const Ornament* ornament, int ornament_speed) {
  instrument_ = &instrument;
  semitone_ = semitone;
  row_volume_ = row_volume;
  ornament_ = ornament;
  ornament_speed_ = ornament_speed;
  frame_ = 0;
  ornament_frame_ = 0;
  released_ = false;
  release_frame_ = 0;
  restart_pending_ = instrument.envelope.used();
  glide_frames_ = 0;
  glide_done_ = 0;
  pitch_slide_ = 0;
}

void Voice::retrigger() {
  if (!instrument_) return;
  const int slide = pitch_slide_;
  start(*instrument_, semitone_, row_volume_, ornament_, ornament_speed_);
  pitch_slide_ = slide;
}

void Voice::slide_volume(int steps) {
  row_volume_ = std::clamp(row_volume_ + steps, 0, 15);
}

void Voice::slide_pitch(int period) {
  pitch_slide_ = std::clamp(pitch_slide_ + period, -longest_tone_period, longest_tone_period);
}

void Voice::bend(int semitone, const Ornament* ornament, int ornament_speed, int glide_frames) {
  semitone_ = semitone;
  if (ornament) {
    ornament_ = ornament;
    ornament_speed_ = ornament_speed;
    ornament_frame_ = 0;
  }
  glide_from_ = last_period_;
  glide_frames_ = glide_frames;
  glide_done_ = 0;
}

void Voice::release() {
  if (!instrument_ || released_) return;
  if (instrument_->release.empty()) {
    instrument_ = nullptr;
    return;
  }
  released_ = true;
  release_frame_ = 0;
}

bool Voice::table_ended() const {
  return instrument_ && !instrument_->volume.loops() && frame_ >= instrument_->volume.length();
}

int Voice::base_period() {
  const int ornament = ornament_ ? ornament_->offsets.at(ornament_frame_ / ornament_speed_) : 0;
  const int semitone =
      std::clamp(semitone_ + instrument_->arpeggio.at(frame_) + ornament, 0, highest_semitone);
  int period = std::min(tone_period(semitone), longest_tone_period);
  if (glide_done_ < glide_frames_) {
    period = glide_from_ + (period - glide_from_) * glide_done_ / glide_frames_;
    ++glide_done_;
  }
  last_period_ = period;
  return period;
}

int Voice::bent_period(int period) const {
  const Vibrato& vibrato = instrument_->vibrato;
  double cents = instrument_->detune_cents;
  if (vibrato.cycle > 0 && frame_ >= vibrato.delay) {
    const double phase = two_pi * (frame_ - vibrato.delay) / vibrato.cycle;
    cents += vibrato.cents * std::sin(phase);
  }
  if (cents != 0) {
    period = static_cast<int>(std::lround(period * std::exp2(-cents / cents_per_octave)));
  }
  return std::clamp(period + instrument_->pitch.at(frame_) + pitch_slide_, 1, longest_tone_period);
}

void Voice::drive_envelope(VoiceFrame& out) {
  const Envelope& envelope = instrument_->envelope;
  if (envelope.locked()) {
    const int ratio = envelope_ratio(envelope.shape);
    const int locked = std::clamp((out.period + ratio / 2) / ratio, 1, longest_tone_period / ratio);
    out.period = locked * ratio;
    out.envelope_period =
        std::clamp(locked + envelope.offsets.at(frame_), 1, highest_envelope_period);
  } else {
    out.envelope_period = envelope.periods.at(frame_);
  }
  out.envelope_shape = envelope.shape;
  out.restarts_envelope = restart_pending_;
  restart_pending_ = false;
}

// A noise period that follows the note: the tone period divided, within 1..31.
int Voice::noise_following(int mix, int period) {
  if (!(mix & mix_noise_follows_note)) return mix;
  const int divisor = mix >> mix_noise_shift;
  const int noise = std::clamp((period + divisor / 2) / divisor, 1, 31);
  return mix_value((mix & mix_tone) != 0, true, noise);
}

VoiceFrame Voice::next_frame() {
  VoiceFrame out;
  if (!instrument_) return out;
  const Instrument& instrument = *instrument_;
  out.period = bent_period(base_period());
  out.mix = instrument.mix.at(frame_);
  const int volume = released_ ? instrument.release[static_cast<size_t>(release_frame_)]
                               : instrument.volume.at(frame_);
  out.amplitude = volume == envelope_amplitude ? volume : volume * row_volume_ / 15;
  if (instrument.envelope.used()) drive_envelope(out);
  out.mix = noise_following(out.mix, out.period);
  ++frame_;
  ++ornament_frame_;
  if (released_ && ++release_frame_ >= static_cast<int>(instrument.release.size())) {
    instrument_ = nullptr;
  }
  return out;
}

}  // namespace volmira::composer
