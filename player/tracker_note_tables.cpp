#include "player/tracker_note_tables.h"

namespace volmira {
namespace {

using Octave = std::array<uint16_t, 12>;

// A table from the periods of its lowest octave: each octave above halves the one
// below, truncated.
NoteTable table_from(const Octave& lowest) {
  NoteTable table{};
  for (int note = 0; note < tracker_notes; ++note) {
    table[note] = note < 12 ? lowest[note] : static_cast<uint16_t>(table[note - 12] / 2);
  }
  return table;
}

NoteTable sound_tracker_table() {
  NoteTable table = table_from(
      {0xef8, 0xe10, 0xd60, 0xc80, 0xbd8, 0xb28, 0xa88, 0x9f0, 0x960, 0x8e0, 0x858, 0x7e0});
  // The tracker's own table has its 24th note out of tune; the octave above it is
  // halved from the true value.
  table[23] = 0x3fd;
  return table;
}

const Octave pro_tracker_lowest = {0xc22, 0xb73, 0xacf, 0xa33, 0x9a1, 0x917,
                                   0x894, 0x819, 0x7a4, 0x737, 0x6cf, 0x66d};
const Octave pro_tracker_old_lowest = {0xc21, 0xb73, 0xace, 0xa33, 0x9a0, 0x916,
                                       0x893, 0x818, 0x7a4, 0x736, 0x6ce, 0x66d};
const Octave asm_lowest = {0xd10, 0xc55, 0xba4, 0xafc, 0xa5f, 0x9ca,
                           0x93d, 0x8b8, 0x83b, 0x7c5, 0x755, 0x6ec};
const Octave real_sound_lowest = {0xcda, 0xc22, 0xb73, 0xacf, 0xa33, 0x9a1,
                                  0x917, 0x894, 0x819, 0x7a4, 0x737, 0x6cf};

}  // namespace

const NoteTable& sound_tracker_note_table() {
  static const NoteTable table = sound_tracker_table();
  return table;
}

const NoteTable& pt3_note_table(unsigned number, unsigned version) {
  static const NoteTable pro_tracker = table_from(pro_tracker_lowest);
  static const NoteTable pro_tracker_old = table_from(pro_tracker_old_lowest);
  static const NoteTable asm_table = table_from(asm_lowest);
  static const NoteTable real_sound = table_from(real_sound_lowest);
  switch (number) {
    case 1:
      return sound_tracker_note_table();
    case 2:
      return asm_table;
    case 3:
      return real_sound;
    default:
      return version <= 3 ? pro_tracker_old : pro_tracker;
  }
}

}  // namespace volmira
