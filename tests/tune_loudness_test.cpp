/*
 * Plays the listed tunes that have an embedded asset through MusicPlayer into a fake device, then
 * checks that their levels lie close together and that each one sounds early. measure() jumps the
 * player from block to block and drains the device after each frame, so a set of samples belongs
 * to one frame alone. The test turns the RMS figures into decibels and compares each with their
 * median, so no absolute target level is involved.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <memory>
#include <vector>

#include "assets/asset_lookup.h"
#include "sound/music_player.h"
#include "tests/fake_sound_device.h"

namespace volmira {
namespace {

constexpr uint16_t tune_ids[] = {101, 102, 103, 104, 111, 112, 113, 114, 115, 116, 117, 118, 119,
                                 120, 121, 122, 123, 124, 125, 126, 127, 129, 130, 131, 132, 133};
// Loudness is measured on one block of frames in every few, which keeps the test
// fast; the blocks are long enough to hold whole bars.
constexpr uint32_t block_frames = 50;
// With 50-frame blocks, measuring starts at frames 0, 150, 300 and so on, about a third of a tune.
constexpr uint32_t blocks_apart = 3;
constexpr uint32_t opening_frames = 100;     // 2 s: something must sound in them
constexpr double audible_deviation = 200.0;  // sample steps from the frame's mean
constexpr double allowed_spread_db = 3.0;

struct Loudness {
  double rms = 0;
  bool opening_heard = false;
};

// Mono samples of the frames the device has received since the last call.
std::vector<double> take_samples(FakeSoundDevice& device) {
  std::vector<double> samples;
  for (const auto& buffer : device.written) {
    // A stereo pair takes 4 bytes, left first. The bound leaves out an incomplete pair at the end
    // of a buffer.
    for (size_t at = 0; at + 4 <= buffer.size(); at += 4) {
      int16_t left, right;
      std::memcpy(&left, &buffer[at], 2);
      std::memcpy(&right, &buffer[at + 2], 2);
      samples.push_back((left + right) / 2.0);
    }
  }
  device.written.clear();
  return samples;
}

// Judges movement, not level: a constant 8000 has mean 8000 and deviation 0, so it counts as
// silence.
bool has_sound(const std::vector<double>& samples) {
  if (samples.empty()) return false;
  double mean = 0;
  for (double s : samples) mean += s;
  mean /= static_cast<double>(samples.size());
  return std::any_of(samples.begin(), samples.end(),
                     [mean](double s) { return std::abs(s - mean) > audible_deviation; });
}

Loudness measure(uint16_t id) {
  FakeSoundDevice device;
  auto player = std::make_unique<MusicPlayer>(device);
  player->load_tune(id);
  Loudness loudness;
  double sum = 0, sum_squares = 0;
  size_t count = 0;
  for (uint32_t start = 0; start < player->frame_count; start += block_frames * blocks_apart) {
    // The loop below ends because play_frame() moves frame_index on from here.
    player->frame_index = start;
    const uint32_t end = std::min(start + block_frames, player->frame_count);
    std::vector<double> samples;
    while (player->frame_index < end) {
      player->play_frame();
      const std::vector<double> frame = take_samples(device);
      if (player->frame_index <= opening_frames && has_sound(frame)) loudness.opening_heard = true;
      samples.insert(samples.end(), frame.begin(), frame.end());
    }
    for (double s : samples) {
      sum += s;
      sum_squares += s * s;
    }
    count += samples.size();
  }
  const double mean = sum / static_cast<double>(count);
  // Mean square less squared mean removes any constant offset. Samples 1000 and 3000 give
  // 5,000,000 - 4,000,000, so an RMS of 1000.
  loudness.rms = std::sqrt(sum_squares / static_cast<double>(count) - mean * mean);
  return loudness;
}

TEST(TuneLoudness, EveryTuneIsWithinThreeDecibelsOfTheMedianAndStartsAtOnce) {
  std::vector<std::pair<uint16_t, Loudness>> measured;
  for (uint16_t id : tune_ids) {
    if (!find_asset(id).empty()) measured.emplace_back(id, measure(id));
  }
  // Without this, a build with no tunes would index an empty vector for the median.
  ASSERT_FALSE(measured.empty());
  std::vector<double> levels;
  for (const auto& [id, loudness] : measured) levels.push_back(20 * std::log10(loudness.rms));
  // A copy is sorted so that levels[i] still belongs to measured[i].
  std::vector<double> sorted = levels;
  std::sort(sorted.begin(), sorted.end());
  const size_t middle = sorted.size() / 2;
  const double median =
      sorted.size() % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
  for (size_t i = 0; i < measured.size(); ++i) {
    std::cout << "tune " << measured[i].first << ": " << levels[i] - median
              << " dB from the median\n";
    EXPECT_NEAR(levels[i], median, allowed_spread_db) << "tune " << measured[i].first;
    EXPECT_TRUE(measured[i].second.opening_heard)
        << "tune " << measured[i].first << " is silent for its first 2 s";
  }
}

}  // namespace
}  // namespace volmira
