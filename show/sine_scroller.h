#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "show/scroll_text.h"
#include "show/sine_tables.h"

namespace volmira {

// One letter on the scroller's line.
struct GlyphSlot {
  uint8_t character;      // code shown, 32 to 95
  int8_t phase_step;      // added to the wave index from the previous slot to this one
  const uint32_t* glyph;  // the character's glyph in `big_font`
};

// The line of big letters that scrolls right to left across the canvas, each
// letter riding on `wave_table`; escape codes in the text change the wave's shape.
struct SineScroller {
  static constexpr int glyph_size = 24;
  static constexpr int glyph_pixels = glyph_size * glyph_size;
  static constexpr int glyph_count = 64;  // character codes 32 to 95
  static constexpr uint8_t first_code = 32;
  static constexpr int slot_count = 11;
  static constexpr uint32_t glyph_white = 0xFFFFFFFF;

  // Allocates the font, all clear, and points the slots at the space.
  SineScroller();
  SineScroller(const SineScroller&) = delete;  // the slots point into this object's font
  SineScroller& operator=(const SineScroller&) = delete;

  // Expands the 1-bit big font of asset 135.
  void load_big_font();
  // Puts the space, with phase step 0, into every slot.
  void init_scroll_slots();
  // One show frame: the step, then the line over the canvas.
  void draw_scroller(uint32_t* canvas, const SineTable& wave_table);
  // Moves the line on by one column, taking the next letter every 25 frames.
  void step_scroller();
  // Draws the line where it now is over the canvas.
  void paint_scroller(uint32_t* canvas, const SineTable& wave_table) const;

  std::vector<uint32_t> big_font;
  std::array<GlyphSlot, slot_count> scroll_slots{};
  const char* text = scroll_text;  // zero-terminated, with escape codes

  int8_t scroll_offset = 24;
  uint8_t scroll_wave_phase = 0;
  int32_t scroll_text_pos = 0;

 private:
  const uint32_t* glyph_of(uint8_t character) const;
  void shift_line();
  void take_next_character(GlyphSlot& entering);
};

}  // namespace volmira
