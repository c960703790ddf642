#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace volmira {

// The colour of a whole tune: how its power spreads over the third-octave bands
// from 25 Hz to 20 kHz. The mono mix, offset removed, is averaged into a Welch
// power spectrum of 8192 points (Hann windows overlapping by half); each band's
// power is given as a share of the whole, in dB.
constexpr int third_octave_bands = 30;
constexpr int spectrum_points = 8192;
constexpr double emptiest_band_db = -100.0;  // the share a band without power reads
using BandShares = std::array<double, third_octave_bands>;

// `sound` is 16-bit stereo at 44100 Hz, as the music player writes it.
BandShares band_shares(const std::vector<uint8_t>& sound);

// The distance of two tunes' colours: the RMS over the bands of their shares'
// difference, in dB.
double spectral_distance(const BandShares& a, const BandShares& b);

// Of a set of tunes' colours: each one's nearest other and the median distance
// over every pair. A colour without another is its own nearest at 1e9 dB, and
// without a pair the median is 0.
struct SpectralNeighbours {
  std::vector<size_t> nearest;     // the index of each colour's nearest other
  std::vector<double> nearest_db;  // the distance to it
  double median_db = 0;
};
SpectralNeighbours spectral_neighbours(const std::vector<BandShares>& colours);

// The nominal centre of band b (0 is 25 Hz, 29 is 20 kHz).
double band_centre_hz(int band);

}  // namespace volmira
