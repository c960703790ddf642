/*
 * Scrolls a row of letter slots leftwards and sets each letter's height from a wave table. A step
 * lowers the pixel offset, and when that runs out the slots shift by one and the next character is
 * read from the text. Painting only reads this state, adding up the slots' phase steps from left
 * to right.
 */
#include "show/sine_scroller.h"

#include <algorithm>

#include "assets/asset_lookup.h"
#include "show/canvas.h"
#include "show/one_bit_pixels.h"
#include "show/table_index.h"

namespace volmira {

namespace {

constexpr uint16_t big_font_asset = 135;
constexpr char space = ' ';
constexpr char escape = '%';
constexpr char step_base = '1';  // an escape code's character n sets the step '1' − n
constexpr int line_left = 8;     // the line covers canvas columns 8 to 247
constexpr int line_right = 247;
constexpr int8_t full_offset = SineScroller::glyph_size;

// Copies the set pixels of a glyph whose left edge is at `left` (which may lie
// outside the line) into the canvas, clipped to the line's columns.
void draw_glyph(uint32_t* canvas, const uint32_t* glyph, int left, int top) {
  // A glyph wholly outside the line gives first > last, so the column loop does not run.
  const int first = std::max(0, line_left - left);
  const int last = std::min(SineScroller::glyph_size - 1, line_right - left);
  for (int r = 0; r < SineScroller::glyph_size; ++r) {
    const uint32_t* in = glyph + r * SineScroller::glyph_size;
    uint32_t* out = canvas + (top + r) * canvas_width + left;
    for (int c = first; c <= last; ++c) {
      if (in[c] != 0) out[c] = in[c];
    }
  }
}

}  // namespace

SineScroller::SineScroller() : big_font(glyph_count * glyph_pixels, 0) {
  init_scroll_slots();
}

void SineScroller::load_big_font() {
  // Fills the existing buffer in place, because the slots hold pointers into it that a
  // reallocation would break.
  expand_one_bit_pixels(find_asset(big_font_asset), glyph_white, big_font.data());
}

void SineScroller::init_scroll_slots() {
  scroll_slots.fill(GlyphSlot{first_code, 0, glyph_of(first_code)});
}

const uint32_t* SineScroller::glyph_of(uint8_t character) const {
  return big_font.data() + (character - first_code) * glyph_pixels;
}

void SineScroller::draw_scroller(uint32_t* canvas, const SineTable& wave_table) {
  step_scroller();
  paint_scroller(canvas, wave_table);
}

void SineScroller::step_scroller() {
  ++scroll_wave_phase;
  if (--scroll_offset < 0) shift_line();
}

void SineScroller::shift_line() {
  scroll_offset = full_offset;
  // The step of the letter dropping out moves into the base phase, so the remaining letters keep
  // their places on the wave.
  scroll_wave_phase += scroll_slots[0].phase_step;
  std::copy(scroll_slots.begin() + 1, scroll_slots.end(), scroll_slots.begin());
  take_next_character(scroll_slots[slot_count - 1]);
}

void SineScroller::take_next_character(GlyphSlot& entering) {
  if (text[++scroll_text_pos] == '\0') scroll_text_pos = 0;
  if (text[scroll_text_pos] == escape) {
    // "%3" gives '1' − '3' = −2. Without an escape the slot keeps the step it had, so a step lasts
    // until the next code. A digit and a character to show must follow the '%'.
    entering.phase_step = static_cast<int8_t>(step_base - text[scroll_text_pos + 1]);
    scroll_text_pos += 2;
  }
  entering.character = static_cast<uint8_t>(text[scroll_text_pos]);
  entering.glyph = glyph_of(entering.character);
}

void SineScroller::paint_scroller(uint32_t* canvas, const SineTable& wave_table) const {
  uint8_t d = scroll_wave_phase + scroll_slots[0].phase_step;
  for (int k = 0; k < slot_count; ++k) {
    const GlyphSlot& slot = scroll_slots[k];
    // Spaces must add their step too, so this comes before the skip.
    if (k >= 1) d += slot.phase_step;
    if (slot.character == space) continue;
    // Slot 10 enters at 240 − 16 + 24 = 248, just right of the line, and slot 0 leaves at −16,
    // ending at column 7, just left of it.
    const int left = glyph_size * k - 16 + scroll_offset;
    draw_glyph(canvas, slot.glyph, left, static_cast<int>(wave_table[d]));
  }
}

}  // namespace volmira
