#pragma once

#include <optional>
#include <string_view>

namespace volmira::composer {

// Semitone numbers: 12 x octave + pitch class (C = 0), so A4 = 57 (440 Hz).
constexpr int a4_semitone = 57;
constexpr int highest_semitone = 12 * 8 + 11;  // B8
constexpr int longest_tone_period = 4095;      // 12 bits of tone period

// The chip's tone period for a semitone on the 1774400 Hz clock (frequency =
// clock / (16 x period)); may exceed the 12-bit range for the lowest notes.
int tone_period(int semitone);

// Reads a note name at the start of `text` ("C4", "C-4", "F#2", "Bb3") and
// returns its semitone; `length` receives the characters used.
std::optional<int> parse_note_name(std::string_view text, size_t& length);

}  // namespace volmira::composer
