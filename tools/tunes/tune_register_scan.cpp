#include "tools/tunes/tune_register_scan.h"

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

}  // namespace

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
  return scan;
}

}  // namespace volmira
