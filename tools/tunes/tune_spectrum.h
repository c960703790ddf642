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

// The colour of a tune moment by moment: the third-octave spectrum of each 0.2 s
// block of the mono mix (a Hann window over the block), each band's power as a
// share of the block's power from 50 Hz to 10 kHz, in dB (at least
// `emptiest_block_band_db`), averaged over the blocks that sound (above
// `quietest_block_dbfs`). Quiet passages count as much as loud ones, and a band
// that only one loud moment fills counts for that moment only. Bands outside
// `block_bands` read `emptiest_band_db`.
struct BandRange {
  int first = 0, count = third_octave_bands;
};
constexpr BandRange block_bands{3, 24};  // 50 Hz .. 10 kHz
constexpr double block_seconds = 0.2;
constexpr double emptiest_block_band_db = -60.0;
constexpr double quietest_block_dbfs = -60.0;
BandShares block_band_levels(const std::vector<uint8_t>& sound);

// The distance of two tunes' colours: the RMS over the bands of `range` of their
// shares' difference, in dB.
double spectral_distance(const BandShares& a, const BandShares& b, BandRange range = {});

// Of a set of tunes' colours: each one's nearest other and the median distance
// over every pair. A colour without another is its own nearest at 1e9 dB, and
// without a pair the median is 0.
struct SpectralNeighbours {
  std::vector<size_t> nearest;     // the index of each colour's nearest other
  std::vector<double> nearest_db;  // the distance to it
  double median_db = 0;
};
SpectralNeighbours spectral_neighbours(const std::vector<BandShares>& colours,
                                       BandRange range = {});

// The nominal centre of band b (0 is 25 Hz, 29 is 20 kHz).
double band_centre_hz(int band);

}  // namespace volmira
