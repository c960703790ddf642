#pragma once

#include <array>
#include <cstdint>

namespace volmira {

// The ZX Spectrum 128's sound chip clock, which its trackers' tables are tuned for.
constexpr uint32_t zx_spectrum_chip_hz = 1773400;

// The tone periods of the 96 notes (C-1 to B-8) that ZX Spectrum trackers play,
// for the chip at zx_spectrum_chip_hz.
constexpr int tracker_notes = 96;
using NoteTable = std::array<uint16_t, tracker_notes>;

// A PT3 module's table by its number (0 Pro Tracker, 1 Sound Tracker, 2 ASM or PSC,
// 3 Real Sound; others as 0) and the module's version (3.x): modules of 3.3 and
// before play table 0 in its older tuning.
const NoteTable& pt3_note_table(unsigned number, unsigned version);

// Sound Tracker's table, which PT3 keeps as its table 1.
const NoteTable& sound_tracker_note_table();

}  // namespace volmira
