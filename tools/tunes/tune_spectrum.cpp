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

size_t block_points() {
  return static_cast<size_t>(std::lround(block_seconds * sample_rate));
}

struct FftwFree {
  void operator()(void* p) const { fftw_free(p); }
};
template <typename T>
using FftwBuffer = std::unique_ptr<T[], FftwFree>;

template <typename T>
FftwBuffer<T> fftw_buffer(size_t count) {
  return FftwBuffer<T>(static_cast<T*>(fftw_malloc(sizeof(T) * count)));
}

// One plan for every transform of a size; FFTW's planner is not reentrant,
// executing a plan on other buffers of the same alignment is.
const fftw_plan& spectrum_plan(size_t points) {
  const auto make = [](size_t n) {
    auto in = fftw_buffer<double>(n);
    auto out = fftw_buffer<fftw_complex>(n / 2 + 1);
    return fftw_plan_dft_r2c_1d(static_cast<int>(n), in.get(), out.get(), FFTW_ESTIMATE);
  };
  static const fftw_plan welch = make(spectrum_points);
  static const fftw_plan block = make(block_points());
  return points == spectrum_points ? welch : block;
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

// Power per frequency bin of Hann-windowed stretches of `points` samples, one
// every `hop`, given to `take` one stretch at a time.
template <typename Take>
void windowed_powers(const std::vector<double>& mono, size_t points, size_t hop, Take take) {
  const fftw_plan& plan = spectrum_plan(points);
  auto in = fftw_buffer<double>(points);
  auto out = fftw_buffer<fftw_complex>(points / 2 + 1);
  std::vector<double> window(points), power(points / 2 + 1);
  for (size_t i = 0; i < points; ++i) {
    window[i] = 0.5 - 0.5 * std::cos(2 * pi * static_cast<double>(i) / static_cast<double>(points));
  }
  for (size_t start = 0; start + points <= mono.size(); start += hop) {
    for (size_t i = 0; i < points; ++i) in[i] = mono[start + i] * window[i];
    fftw_execute_dft_r2c(plan, in.get(), out.get());
    for (size_t k = 0; k < power.size(); ++k)
      power[k] = out[k][0] * out[k][0] + out[k][1] * out[k][1];
    take(start, power);
  }
}

// Power per frequency bin, summed over the half-overlapping Hann windows.
std::vector<double> welch_power(const std::vector<double>& mono) {
  std::vector<double> sum(spectrum_points / 2 + 1, 0.0);
  windowed_powers(mono, spectrum_points, spectrum_points / 2,
                  [&](size_t, const std::vector<double>& power) {
                    for (size_t k = 0; k < sum.size(); ++k) sum[k] += power[k];
                  });
  return sum;
}

// The power of a spectrum of `points` bins in each third-octave band.
BandShares band_powers(const std::vector<double>& power, size_t points) {
  BandShares bands{};
  for (size_t k = 1; k < power.size(); ++k) {
    const double hz = static_cast<double>(k) * sample_rate / static_cast<double>(points);
    for (int b = 0; b < third_octave_bands; ++b) {
      const double centre = band_centre_hz(b);
      if (hz >= centre / std::exp2(1.0 / 6) && hz < centre * std::exp2(1.0 / 6)) {
        bands[static_cast<size_t>(b)] += power[k];
      }
    }
  }
  return bands;
}

double mean_square(const std::vector<double>& mono, size_t start, size_t count) {
  double sum = 0;
  for (size_t i = start; i < start + count; ++i) sum += mono[i] * mono[i];
  return sum / static_cast<double>(count);
}

}  // namespace

double band_centre_hz(int band) {
  return 1000.0 * std::exp2((band + first_band_from_1khz) / 3.0);
}

BandShares band_shares(const std::vector<uint8_t>& sound) {
  const std::vector<double> power = welch_power(mono_without_offset(sound));
  BandShares bands = band_powers(power, spectrum_points);
  double total = 0;
  for (size_t k = 1; k < power.size(); ++k) total += power[k];
  for (double& band : bands) {
    band = total > 0 && band > 0 ? std::max(10 * std::log10(band / total), emptiest_band_db)
                                 : emptiest_band_db;
  }
  return bands;
}

BandShares block_band_levels(const std::vector<uint8_t>& sound) {
  const std::vector<double> mono = mono_without_offset(sound);
  const size_t points = block_points();
  const double quietest_square = std::pow(32768 * std::pow(10, quietest_block_dbfs / 20), 2);
  const auto first = static_cast<size_t>(block_bands.first);
  const auto count = static_cast<size_t>(block_bands.count);
  BandShares sum{};
  int blocks = 0;
  windowed_powers(mono, points, points, [&](size_t start, const std::vector<double>& power) {
    if (mean_square(mono, start, points) < quietest_square) return;
    const BandShares bands = band_powers(power, points);
    double total = 0;
    for (size_t b = first; b < first + count; ++b) total += bands[b];
    if (total <= 0) return;
    for (size_t b = first; b < first + count; ++b) {
      sum[b] += bands[b] > 0 ? std::max(10 * std::log10(bands[b] / total), emptiest_block_band_db)
                             : emptiest_block_band_db;
    }
    ++blocks;
  });
  BandShares levels;
  levels.fill(emptiest_band_db);
  for (size_t b = first; b < first + count; ++b) {
    levels[b] = blocks > 0 ? sum[b] / blocks : emptiest_block_band_db;
  }
  return levels;
}

double spectral_distance(const BandShares& a, const BandShares& b, BandRange range) {
  double squares = 0;
  for (int i = range.first; i < range.first + range.count; ++i) {
    const auto k = static_cast<size_t>(i);
    squares += (a[k] - b[k]) * (a[k] - b[k]);
  }
  return std::sqrt(squares / range.count);
}

SpectralNeighbours spectral_neighbours(const std::vector<BandShares>& colours, BandRange range) {
  SpectralNeighbours found;
  for (size_t i = 0; i < colours.size(); ++i) found.nearest.push_back(i);
  found.nearest_db.assign(colours.size(), 1e9);
  std::vector<double> distances;
  for (size_t i = 0; i < colours.size(); ++i) {
    for (size_t j = i + 1; j < colours.size(); ++j) {
      const double d = spectral_distance(colours[i], colours[j], range);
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
