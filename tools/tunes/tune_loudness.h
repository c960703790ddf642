#pragma once

#include <cstdint>
#include <vector>

namespace volmira {

// Loudness and stereo picture of a rendered tune (16-bit stereo, 44100 Hz, as
// the music player writes it).
struct LoudnessFigures {
  double integrated_lufs = 0;  // EBU R128 integrated loudness
  double range_lu = 0;         // EBU R128 loudness range (only when asked for)
  double true_peak_dbtp = 0;   // of the samples as written, offset included (only when asked)
  double balance = 0;          // (L - R) / (L + R) of the energy above 20 Hz
  double low_balance = 0;      // the same between 20 and 200 Hz
};

enum class LoudnessDetail { integrated, full };

LoudnessFigures measure_loudness(const std::vector<uint8_t>& sound,
                                 LoudnessDetail detail = LoudnessDetail::full);

// The level of every tune frame (882 samples): the RMS of the mono sum, offset
// removed, in dB relative to one sample step. Quieter frames than `quietest_rms`
// (about 64 dB below full scale) count as that, so silence reads `silent_frame_db`.
constexpr double quietest_rms = 20.0;
constexpr double silent_frame_db = 26.020599913279625;  // 20 log10(quietest_rms)
std::vector<double> frame_levels(const std::vector<uint8_t>& sound);

}  // namespace volmira
