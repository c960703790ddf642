#include "tools/composer/song_renderer.h"

#include <string>

#include "tools/composer/note_table.h"
#include "tools/composer/song_error.h"
#include "tools/composer/voice.h"

namespace volmira::composer {

namespace {

// A track's current instrument and row volume while it plays on a channel.
struct TrackContext {
  int instrument = -1;
  int volume = 15;
};

struct Channel {
  Voice main, overlay;
  TrackContext main_context, overlay_context;
  bool overlay_on = false;
  bool overlay_took_envelope = false;  // the own note's shape must be written again
  int period = 0;                      // kept while silent, so that idle registers do not change
};

class Renderer {
 public:
  explicit Renderer(const Song& song) : song_(song) {}

  Rendering render() {
    std::vector<int> tempo = song_.tempo;
    place(song_.placement);
    for (const Step& step : song_.order) {
      if (!step.tempo.empty()) tempo = step.tempo;
      if (step.placement) place(*step.placement);
      for (int repeat = 0; repeat < step.repeat; ++repeat) play_step(step, tempo);
    }
    Rendering rendering;
    rendering.written_frames = static_cast<int>(frames_.size());
    const int tail = song_.frames - rendering.written_frames;
    if (tail < 0) {
      throw SongError(0, "the music lasts " + std::to_string(rendering.written_frames) +
                             " frames, longer than the " + std::to_string(song_.frames) +
                             " of the song");
    }
    if (tail > longest_tail) {
      throw SongError(0, "the music ends " + std::to_string(tail) +
                             " frames before the end: write more (at most " +
                             std::to_string(longest_tail) + ")");
    }
    while (static_cast<int>(frames_.size()) < song_.frames) emit_frame();
    fade_out();
    check_start_is_heard();
    rendering.frames = std::move(frames_);
    return rendering;
  }

 private:
  // The row a track plays on a channel, kept for its effect column.
  struct PlayingRow {
    const Row* row = nullptr;
    int transpose = 0;
  };

  void play_step(const Step& step, const std::vector<int>& tempo) {
    for (int row = 0; row < step.rows; ++row) {
      const int frames = tempo[static_cast<size_t>(row) % tempo.size()];
      std::array<std::array<PlayingRow, 2>, channel_count> playing{};
      for (size_t c = 0; c < channel_count; ++c) {
        Channel& channel = channels_[c];
        for (const bool overlay : {false, true}) {
          const int index = overlay ? step.overlay[c] : step.track[c];
          if (index < 0) continue;
          const Track& track = song_.tracks[static_cast<size_t>(index)];
          if (row == 0)
            start_track(track, overlay ? channel.overlay_context : channel.main_context);
          const Row& played = row_of(track, row);
          check_effect_timing(played.effects, frames, step.line);
          playing[c][overlay] = {&played, overlay ? 0 : step.transpose[c]};
        }
      }
      for (int frame = 0; frame < frames; ++frame) {
        for (size_t c = 0; c < channel_count; ++c) {
          for (const bool overlay : {false, true}) {
            if (const PlayingRow& p = playing[c][overlay]; p.row) {
              play_row_frame(*p.row, frame, p.transpose, channels_[c], overlay, step.line);
            }
          }
        }
        emit_frame();
      }
    }
  }

  // The effect column counts frames within the row: a moment past its end never comes.
  static void check_effect_timing(const RowEffects& effects, int frames, int line) {
    for (const int at : {effects.delay, effects.cut, effects.retrigger}) {
      if (at >= frames) {
        throw SongError(line, "a row effect at frame " + std::to_string(at) + " of a row of " +
                                  std::to_string(frames) + " frames");
      }
    }
  }

  // What a row does before frame k of it: the note (at k = 0, or at its delay),
  // then the cut, the retrigger and the slides.
  void play_row_frame(const Row& row, int k, int transpose, Channel& channel, bool overlay,
                      int line) {
    const RowEffects& effects = row.effects;
    if (k == (effects.delay == no_effect ? 0 : effects.delay)) {
      apply_row(row, transpose, channel, overlay, line);
    }
    Voice& voice = overlay ? channel.overlay : channel.main;
    if (k == effects.cut) {
      voice.cut();
      if (overlay) channel.overlay_on = false;
    }
    if (k == 0) return;
    if (effects.retrigger != no_effect && k % effects.retrigger == 0) voice.retrigger();
    if (effects.volume_slide && k % effects.volume_slide_every == 0) {
      voice.slide_volume(effects.volume_slide);
    }
    if (effects.pitch_slide && k % effects.pitch_slide_every == 0) {
      voice.slide_pitch(effects.pitch_slide);
    }
  }

  void place(const Placement& placement) {
    for (int w = 0; w < channel_count; ++w)
      written_on_[static_cast<size_t>(placement[static_cast<size_t>(w)])] = w;
  }

  static const Row& row_of(const Track& track, int row) {
    return track.rows[static_cast<size_t>(row) % track.rows.size()];
  }

  static void start_track(const Track& track, TrackContext& context) {
    if (track.instrument >= 0) context.instrument = track.instrument;
    if (track.volume >= 0) context.volume = track.volume;
  }

  void apply_row(const Row& row, int transpose, Channel& channel, bool overlay, int line) {
    Voice& voice = overlay ? channel.overlay : channel.main;
    TrackContext& context = overlay ? channel.overlay_context : channel.main_context;
    if (row.kind == Row::Kind::hold) return;
    if (row.kind == Row::Kind::off) {
      if (overlay) {
        channel.overlay_on = false;
        voice.cut();
      } else {
        voice.release();
      }
      return;
    }
    const int instrument = row.instrument >= 0 ? row.instrument : context.instrument;
    if (instrument < 0) throw SongError(line, "a note without an instrument");
    if (row.instrument >= 0 && row.sticky_instrument) context.instrument = row.instrument;
    const int volume = row.volume >= 0 ? row.volume : context.volume;
    if (row.volume >= 0 && row.sticky_volume) context.volume = row.volume;
    const int semitone = row.semitone + (row.transposable ? transpose : 0);
    if (semitone < 0 || semitone > highest_semitone ||
        tone_period(semitone) > longest_tone_period) {
      throw SongError(line, "a note transposed out of range");
    }
    const Ornament* ornament =
        row.ornament >= 0 ? &song_.ornaments[static_cast<size_t>(row.ornament)] : nullptr;
    if (row.legato && voice.sounding()) {
      voice.bend(semitone, ornament, row.ornament_speed, row.portamento_frames);
    } else {
      voice.start(song_.instruments[static_cast<size_t>(instrument)], semitone, volume, ornament,
                  row.ornament_speed);
    }
    if (overlay) channel.overlay_on = true;
  }

  // The channel's output this frame: the overlay while its note lasts, else its own
  // note. A hidden note still drives the envelope it restarts.
  VoiceFrame channel_frame(Channel& channel) {
    if (channel.overlay_on && channel.overlay.table_ended()) channel.overlay_on = false;
    if (!channel.overlay_on && channel.overlay_took_envelope) {
      channel.overlay_took_envelope = false;
      channel.main.restart_envelope();
    }
    const VoiceFrame own = channel.main.next_frame();
    if (!channel.overlay_on) return own;
    VoiceFrame over = channel.overlay.next_frame();
    channel.overlay_took_envelope |= over.envelope_shape != no_envelope;
    if (over.envelope_shape == no_envelope && own.envelope_shape != no_envelope) {
      over.envelope_shape = own.envelope_shape;
      over.envelope_period = own.envelope_period;
      over.restarts_envelope = own.restarts_envelope;
    }
    return over;
  }

  void emit_frame() {
    RegisterFrame regs{};
    const int f = static_cast<int>(frames_.size());
    int mixer = 0;
    int envelope_users = 0;
    bool envelope_driven = false, envelope_shared = false;
    regs[13] = no_envelope_restart;
    for (size_t c = 0; c < channel_count; ++c) {
      Channel& channel = channels_[static_cast<size_t>(written_on_[c])];
      const VoiceFrame out = channel_frame(channel);
      if (out.period > 0) channel.period = out.period;
      regs[2 * c] = static_cast<uint8_t>(channel.period & 0xff);
      regs[2 * c + 1] = static_cast<uint8_t>(channel.period >> 8);
      regs[8 + c] = static_cast<uint8_t>(out.amplitude);
      if (!(out.mix & mix_tone)) mixer |= 1 << c;
      if (!(out.mix & mix_noise)) mixer |= 8 << c;
      if (out.mix & mix_noise) noise_period_ = out.mix >> mix_noise_shift;
      if (out.envelope_shape != no_envelope &&
          (out.amplitude == envelope_amplitude || !envelope_users)) {
        envelope_period_ = out.envelope_period;
      }
      const bool drives = out.envelope_shape != no_envelope;
      envelope_driven |= drives;
      if (out.amplitude == envelope_amplitude && !drives) envelope_shared = true;
      if (out.amplitude == envelope_amplitude && drives && ++envelope_users > 1) {
        throw SongError(0, "frame " + std::to_string(f) + ": two channels drive the envelope");
      }
      if (out.restarts_envelope) regs[13] = static_cast<uint8_t>(out.envelope_shape);
    }
    if (envelope_shared && !envelope_driven) {
      throw SongError(0, "frame " + std::to_string(f) +
                             ": a channel shares the envelope while no channel drives it");
    }
    regs[6] = static_cast<uint8_t>(noise_period_);
    regs[7] = static_cast<uint8_t>(mixer);
    regs[11] = static_cast<uint8_t>(envelope_period_ & 0xff);
    regs[12] = static_cast<uint8_t>(envelope_period_ >> 8);
    frames_.push_back(regs);
  }

  // Heard: an amplitude on a tone or the noise, or on the envelope alone.
  static bool heard(const RegisterFrame& regs, int c) {
    const int amplitude = regs[static_cast<size_t>(8 + c)];
    const bool gated_on = !(regs[7] >> c & 1) || !(regs[7] >> (3 + c) & 1);
    return amplitude == envelope_amplitude || (amplitude > 0 && gated_on);
  }

  void fade_out() {
    const int n = song_.frames;
    if (song_.fade > 0) check_fade_is_heard(frames_[static_cast<size_t>(n - song_.fade)]);
    for (int f = n - song_.fade; f < n - 1; ++f) {
      for (int c = 0; c < channel_count; ++c) {
        uint8_t& amplitude = frames_[static_cast<size_t>(f)][8 + c];
        if (amplitude == envelope_amplitude) {
          throw SongError(0, "frame " + std::to_string(f) + ": a buzzer note sounds in the fade");
        }
        amplitude = static_cast<uint8_t>(amplitude * (n - 1 - f) / song_.fade);
      }
    }
    for (int c = 0; c < channel_count; ++c) frames_.back()[8 + c] = 0;
  }

  void check_fade_is_heard(const RegisterFrame& first) const {
    for (int c = 0; c < channel_count; ++c) {
      if (heard(first, c)) return;
    }
    throw SongError(0, "the fade starts at frame " + std::to_string(song_.frames - song_.fade) +
                           ", when the music has stopped: end the fade earlier or sound on");
  }

  void check_start_is_heard() const {
    for (int f = 0; f < leading_silence_limit && f < song_.frames; ++f) {
      for (int c = 0; c < channel_count; ++c) {
        if (frames_[static_cast<size_t>(f)][8 + c] > 0) return;
      }
    }
    throw SongError(0, "the first 2 seconds are silent");
  }

  const Song& song_;
  std::array<Channel, channel_count> channels_;  // by written channel
  std::array<int, channel_count> written_on_{};  // the written channel each chip channel plays
  std::vector<RegisterFrame> frames_;
  int noise_period_ = 0;
  int envelope_period_ = 0;
};

}  // namespace

Rendering render_song(const Song& song) {
  return Renderer(song).render();
}

}  // namespace volmira::composer
