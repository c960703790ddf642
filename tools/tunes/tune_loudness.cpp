#include "tools/tunes/tune_loudness.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace volmira {
namespace {

constexpr unsigned sample_rate = 44100;
constexpr size_t samples_per_frame = 882;
constexpr double pi = 3.14159265358979323846;

std::vector<int16_t> samples_of(const std::vector<uint8_t>& sound) {
  std::vector<int16_t> samples(sound.size() / 2);
  std::memcpy(samples.data(), sound.data(), samples.size() * 2);
  return samples;
}

// A second-order section in the audio cookbook's form.
class Biquad {
 public:
  static Biquad low_pass(double hz) { return make(hz, false); }
  static Biquad high_pass(double hz) { return make(hz, true); }

  double operator()(double x) {
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
  }

 private:
  static Biquad make(double hz, bool high) {
    const double w = 2 * pi * hz / sample_rate, alpha = std::sin(w) / (2 * std::sqrt(0.5));
    const double c = std::cos(w), a0 = 1 + alpha;
    Biquad q;
    q.b1_ = (high ? -(1 + c) : 1 - c) / a0;
    q.b0_ = q.b2_ = (high ? (1 + c) / 2 : (1 - c) / 2) / a0;
    q.a1_ = -2 * c / a0;
    q.a2_ = (1 - alpha) / a0;
    return q;
  }
  double b0_ = 0, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Energy balance of one band: a 20 Hz high-pass removes the offset, `low`
// adds a 200 Hz low-pass (two sections, fourth order).
double energy_balance(const std::vector<int16_t>& samples, bool low) {
  double energy[2] = {0, 0};
  for (int side = 0; side < 2; ++side) {
    Biquad dc = Biquad::high_pass(20), lp1 = Biquad::low_pass(200), lp2 = Biquad::low_pass(200);
    for (size_t i = static_cast<size_t>(side); i < samples.size(); i += 2) {
      double v = dc(samples[i]);
      if (low) v = lp2(lp1(v));
      energy[side] += v * v;
    }
  }
  const double total = energy[0] + energy[1];
  return total > 0 ? (energy[0] - energy[1]) / total : 0;
}

struct Meter {
  void operator()(ebur128_state* state) const { ebur128_destroy(&state); }
};

}  // namespace

LoudnessFigures measure_loudness(const std::vector<uint8_t>& sound, LoudnessDetail detail) {
  const std::vector<int16_t> samples = samples_of(sound);
  const bool full = detail == LoudnessDetail::full;
  const int mode = EBUR128_MODE_I | (full ? EBUR128_MODE_LRA | EBUR128_MODE_TRUE_PEAK : 0);
  std::unique_ptr<ebur128_state, Meter> meter(ebur128_init(2, sample_rate, mode));
  ebur128_add_frames_short(meter.get(), samples.data(), samples.size() / 2);
  LoudnessFigures figures;
  ebur128_loudness_global(meter.get(), &figures.integrated_lufs);
  if (full) {
    ebur128_loudness_range(meter.get(), &figures.range_lu);
    double peak = 0;
    for (unsigned side = 0; side < 2; ++side) {
      double side_peak = 0;
      ebur128_true_peak(meter.get(), side, &side_peak);
      peak = std::max(peak, side_peak);
    }
    figures.true_peak_dbtp = 20 * std::log10(peak);
  }
  figures.balance = energy_balance(samples, false);
  figures.low_balance = energy_balance(samples, true);
  return figures;
}

std::vector<double> frame_levels(const std::vector<uint8_t>& sound) {
  const std::vector<int16_t> samples = samples_of(sound);
  std::vector<double> levels;
  for (size_t start = 0; start + 2 * samples_per_frame <= samples.size();
       start += 2 * samples_per_frame) {
    double sum = 0, squares = 0;
    for (size_t i = start; i < start + 2 * samples_per_frame; i += 2) {
      const double mono = samples[i] + samples[i + 1];
      sum += mono;
      squares += mono * mono;
    }
    const double mean = sum / samples_per_frame;
    const double rms = std::sqrt(std::max(0.0, squares / samples_per_frame - mean * mean));
    levels.push_back(20 * std::log10(std::max(rms, quietest_rms)));
  }
  return levels;
}

}  // namespace volmira
