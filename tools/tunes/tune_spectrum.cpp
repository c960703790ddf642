#include "tools/tunes/tune_spectrum.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <utility>

namespace volmira {
namespace {

constexpr double sample_rate = 44100;
constexpr double pi = 3.14159265358979323846;
constexpr int first_band_from_1khz = -16;  // 1000 x 2^(-16/3) = 24.8 Hz, nominally 25

struct FftwFree {
  void operator()(void* p) const { fftw_free(p); }
};
template <typename T>
using FftwBuffer = std::unique_ptr<T[], FftwFree>;

template <typename T>
FftwBuffer<T> fftw_buffer(size_t count) {
  return FftwBuffer<T>(static_cast<T*>(fftw_malloc(sizeof(T) * count)));
}

// One plan for every transform; FFTW's planner is not reentrant, executing a plan
// on other buffers of the same alignment is.
const fftw_plan& spectrum_plan() {
  static const fftw_plan plan = [] {
    auto in = fftw_buffer<double>(spectrum_points);
    auto out = fftw_buffer<fftw_complex>(spectrum_points / 2 + 1);
    return fftw_plan_dft_r2c_1d(spectrum_points, in.get(), out.get(), FFTW_ESTIMATE);
  }();
  return plan;
}

std::vector<double> mono_without_offset(const std::vector<uint8_t>& sound) {
  std::vector<int16_t> samples(sound.size() / 2);
  std::memcpy(samples.data(), sound.data(), samples.size() * 2);
  std::vector<double> mono(samples.size() / 2);
  double sum = 0;
  for (size_t i = 0; i < mono.size(); ++i) {
    mono[i] = 0.5 * (samples[2 * i] + samples[2 * i + 1]);
    sum += mono[i];
  }
  const double mean = mono.empty() ? 0 : sum / static_cast<double>(mono.size());
  for (double& v : mono) v -= mean;
  return mono;
}

// Power per frequency bin, summed over the half-overlapping Hann windows.
std::vector<double> welch_power(const std::vector<double>& mono) {
  const fftw_plan& plan = spectrum_plan();
  auto in = fftw_buffer<double>(spectrum_points);
  auto out = fftw_buffer<fftw_complex>(spectrum_points / 2 + 1);
  std::vector<double> window(spectrum_points), power(spectrum_points / 2 + 1, 0.0);
  for (int i = 0; i < spectrum_points; ++i) {
    window[static_cast<size_t>(i)] = 0.5 - 0.5 * std::cos(2 * pi * i / spectrum_points);
  }
  const size_t points = spectrum_points;
  for (size_t start = 0; start + points <= mono.size(); start += points / 2) {
    for (size_t i = 0; i < points; ++i) in[i] = mono[start + i] * window[i];
    fftw_execute_dft_r2c(plan, in.get(), out.get());
    for (size_t k = 0; k < power.size(); ++k)
      power[k] += out[k][0] * out[k][0] + out[k][1] * out[k][1];
  }
  return power;
}

}  // namespace

double band_centre_hz(int band) {
  return 1000.0 * std::exp2((band + first_band_from_1khz) / 3.0);
}

BandShares band_shares(const std::vector<uint8_t>& sound) {
  const std::vector<double> power = welch_power(mono_without_offset(sound));
  BandShares bands{};
  double total = 0;
  for (size_t k = 1; k < power.size(); ++k) {
    total += power[k];
    const double hz = static_cast<double>(k) * sample_rate / spectrum_points;
    for (int b = 0; b < third_octave_bands; ++b) {
      const double centre = band_centre_hz(b);
      if (hz >= centre / std::exp2(1.0 / 6) && hz < centre * std::exp2(1.0 / 6)) {
        bands[static_cast<size_t>(b)] += power[k];
      }
    }
  }
  for (double& band : bands) {
    band = total > 0 && band > 0 ? std::max(10 * std::log10(band / total), emptiest_band_db)
                                 : emptiest_band_db;
  }
  return bands;
}

double spectral_distance(const BandShares& a, const BandShares& b) {
  double squares = 0;
  for (size_t i = 0; i < a.size(); ++i) squares += (a[i] - b[i]) * (a[i] - b[i]);
  return std::sqrt(squares / static_cast<double>(a.size()));
}

SpectralNeighbours spectral_neighbours(const std::vector<BandShares>& colours) {
  SpectralNeighbours found;
  for (size_t i = 0; i < colours.size(); ++i) found.nearest.push_back(i);
  found.nearest_db.assign(colours.size(), 1e9);
  std::vector<double> distances;
  for (size_t i = 0; i < colours.size(); ++i) {
    for (size_t j = i + 1; j < colours.size(); ++j) {
      const double d = spectral_distance(colours[i], colours[j]);
      distances.push_back(d);
      for (auto [a, b] : {std::pair{i, j}, std::pair{j, i}}) {
        if (d < found.nearest_db[a]) {
          found.nearest_db[a] = d;
          found.nearest[a] = b;
        }
      }
    }
  }
  if (distances.empty()) return found;
  std::sort(distances.begin(), distances.end());
  const size_t mid = distances.size() / 2;
  found.median_db =
      distances.size() % 2 ? distances[mid] : (distances[mid - 1] + distances[mid]) / 2;
  return found;
}

}  // namespace volmira
