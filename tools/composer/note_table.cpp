/*
 * Turns a written note into a semitone number and a semitone into the chip's tone period, in equal
 * temperament tuned from A4.
 */
#include "tools/composer/note_table.h"

#include <cmath>

#include "sound/music_player.h"

namespace volmira::composer {

namespace {
constexpr double chip_clock = MusicPlayer::chip_clock_hz;
constexpr double tone_divider = 16.0;  // the tone flip-flop toggles every period ticks of 8 clocks
constexpr double a4_hertz = 440.0;
constexpr int pitch_class_of_letter[7] = {9, 11, 0, 2, 4, 5, 7};  // A..G
}  // namespace

int tone_period(int semitone) {
  // Twelve semitones double the frequency. A4 itself gives 1774400 / (16 x 440) = 252.05, rounded
  // to 252.
  const double hertz = a4_hertz * std::exp2((semitone - a4_semitone) / 12.0);
  return static_cast<int>(std::lround(chip_clock / (tone_divider * hertz)));
}

std::optional<int> parse_note_name(std::string_view text, size_t& length) {
  if (text.size() < 2 || text[0] < 'A' || text[0] > 'G') return std::nullopt;
  int pitch_class = pitch_class_of_letter[text[0] - 'A'];
  size_t at = 1;
  if (text[at] == '#' || text[at] == 'b' || text[at] == '-') {
    pitch_class += text[at] == '#' ? 1 : text[at] == 'b' ? -1 : 0;
    ++at;
  }
  if (at >= text.size() || text[at] < '0' || text[at] > '8') return std::nullopt;
  const int semitone = 12 * (text[at] - '0') + pitch_class;
  length = at + 1;
  // An accidental can step outside the range: Cb0 gives -1 and B#8 gives 108. `length` is set even
  // then, so test the result.
  if (semitone < 0 || semitone > highest_semitone) return std::nullopt;
  return semitone;
}

}  // namespace volmira::composer
