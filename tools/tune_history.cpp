/*
 * Helps measure how much a tune's sound depends on what was played before it. A random tune serves
 * as the history, the tune is rendered with or without it, and the per-frame levels of the two
 * renderings are compared as a range of differences.
 */
#include "tools/tune_history.h"

#include <algorithm>
#include <memory>
#include <random>

#include "platform/headless_sound_device.h"
#include "sound/music_player.h"
#include "tools/tune_loudness.h"
#include "tools/tune_playback.h"

namespace volmira {
namespace {

constexpr int shortest_history = 50, longest_history = 250;  // frames
constexpr uint8_t no_restart = 255;

double percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0;
  // The index rounds down: of 100 values, fraction 0.95 takes index 94. nth_element then puts in
  // place just that value of the sorted order.
  const size_t at = static_cast<size_t>(fraction * static_cast<double>(values.size() - 1));
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at), values.end());
  return values[at];
}

}  // namespace

std::vector<uint8_t> random_history(uint32_t seed) {
  std::mt19937 random(seed);
  const int frames = std::uniform_int_distribution(shortest_history, longest_history)(random);
  // Header with an empty title and credit line, then the 14 planes.
  std::vector<uint8_t> tune = {
      'K', 'V', 'R', '!', static_cast<uint8_t>(frames & 0xff), static_cast<uint8_t>(frames >> 8),
      0,   0,   0,   0};
  std::uniform_int_distribution<int> byte(0, 255), restart(0, 7);
  // The data goes register by register, each plane holding all frames, so the loops must not be
  // swapped.
  for (int reg = 0; reg < MusicPlayer::register_count; ++reg) {
    for (int f = 0; f < frames; ++f) {
      const bool last = reg == 13;
      // Register 13 gets a random byte in about one frame of eight and otherwise the no-restart
      // mark.
      tune.push_back(last && restart(random) ? no_restart : static_cast<uint8_t>(byte(random)));
    }
  }
  return tune;
}

std::vector<uint8_t> render_tune(const uint8_t* tune, const std::vector<uint8_t>* history) {
  HeadlessSoundDevice device;
  auto player = std::make_unique<MusicPlayer>(device);
  // The same player and device go on to play the tune, so state left by the history can affect it;
  // the history's own output is dropped.
  if (history) {
    player->load_tune_data(history->data());
    play_loaded_tune(*player, device);
  }
  player->load_tune_data(tune);
  return play_loaded_tune(*player, device);
}

HistoryDeviation history_deviation(const std::vector<double>& fresh_levels,
                                   const std::vector<double>& later_levels) {
  std::vector<double> differences;
  for (size_t f = 0; f < fresh_levels.size() && f < later_levels.size(); ++f) {
    // Frames silent in the fresh rendering are left out, and so is the tail of the longer one. If
    // nothing remains, both percentiles are 0.
    if (fresh_levels[f] > silent_frame_db) differences.push_back(later_levels[f] - fresh_levels[f]);
  }
  return {percentile(differences, 0.05), percentile(differences, 0.95)};
}

}  // namespace volmira
