#include "tools/tunes/tune_register_scan.h"

#include <vector>

#include "player/tune_format.h"
#include "sound/music_player.h"

namespace volmira {
namespace {

struct ChannelSound {
  int period = 0, amplitude = 0, tone = 0, noise = 0, envelope_period = 0;
  bool operator==(const ChannelSound&) const = default;
};

ChannelSound sound_of(const TuneRecording& tune, int frame, int c) {
  ChannelSound sound;
  sound.period = tune.value(2 * c, frame) | (tune.value(2 * c + 1, frame) & 15) << 8;
  sound.amplitude = tune.value(8 + c, frame) & 31;
  const int mixer = tune.value(7, frame);
  sound.tone = !(mixer >> c & 1);
  sound.noise = !(mixer >> (3 + c) & 1);
  if (sound.amplitude & 16) {
    sound.envelope_period = tune.value(11, frame) | tune.value(12, frame) << 8;
  }
  return sound;
}

bool sounds(const ChannelSound& sound) {
  const bool envelope = sound.amplitude & 16;
  return (envelope || sound.amplitude > 0) && (envelope || sound.tone || sound.noise);
}

// Counts the channel frames on the envelope, under any shape and under one-shot ones.
void count_envelope_frames(const TuneRecording& tune, RegisterScan& scan) {
  int shape = -1;
  for (int f = 0; f < static_cast<int>(tune.frame_count); ++f) {
    if (tune.value(13, f) != envelope_not_written) shape = tune.value(13, f) & 15;
    for (int c = 0; c < 3; ++c) {
      const ChannelSound sound = sound_of(tune, f, c);
      if (!(sound.amplitude & 16) || shape < 0) continue;
      ++scan.envelope_frames;
      if (one_shot_shape(shape)) ++scan.one_shot_envelope_frames;
    }
  }
}

// Every frame's 14 registers folded into one number, to compare frames quickly.
std::vector<uint64_t> frame_keys(const TuneRecording& tune) {
  std::vector<uint64_t> keys(tune.frame_count);
  for (size_t f = 0; f < keys.size(); ++f) {
    uint64_t key = 1469598103934665603u;  // FNV-1a
    for (int r = 0; r < 14; ++r) key = (key ^ tune.value(r, static_cast<int>(f))) * 1099511628211u;
    keys[f] = key;
  }
  return keys;
}

// The lowest tone held for bass_note_frames at one period on a fixed amplitude.
void find_lowest_held_tone(const TuneRecording& tune, RegisterScan& scan) {
  int longest_period = 0;
  for (int c = 0; c < 3; ++c) {
    int run = 0, period = 0;
    for (int f = 0; f < static_cast<int>(tune.frame_count); ++f) {
      const ChannelSound sound = sound_of(tune, f, c);
      const bool fixed_tone = sound.tone && sound.amplitude > 0 && !(sound.amplitude & 16);
      run = fixed_tone && sound.period == period ? run + 1 : fixed_tone;
      period = fixed_tone ? sound.period : 0;
      if (run == bass_note_frames && period > longest_period) {
        longest_period = period;
        scan.lowest_held_tone_frame = f - run + 1;
      }
    }
  }
  if (longest_period > 0) {
    scan.lowest_held_tone_hz = MusicPlayer::chip_clock_hz / (16.0 * longest_period);
  }
}

}  // namespace

bool one_shot_shape(int shape) {
  return !(shape == 8 || shape == 10 || shape == 12 || shape == 14);
}

Repeat longest_repeat(const uint8_t* tune_bytes) {
  const TuneRecording tune = tune_recording(tune_bytes);
  const std::vector<uint64_t> keys = frame_keys(tune);
  const int n = static_cast<int>(keys.size());
  const auto same = [&](int a, int b) {
    if (keys[static_cast<size_t>(a)] != keys[static_cast<size_t>(b)]) return false;
    for (int r = 0; r < 14; ++r) {
      if (tune.value(r, a) != tune.value(r, b)) return false;
    }
    return true;
  };
  Repeat longest;
  for (int shift = 1; shift < n; ++shift) {
    int run = 0;
    for (int f = 0; f + shift < n; ++f) {
      run = same(f, f + shift) ? run + 1 : 0;
      if (run > longest.frames) longest = {f - run + 1, f - run + 1 + shift, run};
    }
  }
  return longest;
}

RegisterScan scan_registers(const uint8_t* tune_bytes) {
  const TuneRecording tune = tune_recording(tune_bytes);
  const int frame_count = static_cast<int>(tune.frame_count);
  RegisterScan scan;
  const int lowest_period =
      static_cast<int>(MusicPlayer::chip_clock_hz) / (16 * highest_tone_hz);  // 52: 2133 Hz
  for (int c = 0; c < 3; ++c) {
    ChannelSound held;
    int run = 0, run_start = 0;
    for (int f = 0; f < frame_count; ++f) {
      const ChannelSound sound = sound_of(tune, f, c);
      if (!sounds(sound)) {
        run = 0;
        continue;
      }
      if (scan.first_sounding_frame < 0 || f < scan.first_sounding_frame) {
        scan.first_sounding_frame = f;
      }
      if (sound.tone && sound.period <= lowest_period) ++scan.high_tone_frames;
      const bool restarted = (sound.amplitude & 16) && tune.value(13, f) != envelope_not_written;
      if (run > 0 && sound == held && !restarted) {
        ++run;
      } else {
        held = sound;
        run = 1;
        run_start = f;
      }
      if (run > scan.longest_hold.frames) scan.longest_hold = {c, run_start, run};
    }
  }
  count_envelope_frames(tune, scan);
  find_lowest_held_tone(tune, scan);
  return scan;
}

}  // namespace volmira
