/*
 * Rasterises two text lines and moves a window over a band that holds them side by side, copying
 * what it shows into the skin. The font must be loaded before any text is drawn. Each step shows
 * the current position first and then advances it: forward slide, title stand, reverse slide,
 * credit stand, and round again. The position, the direction flags and the hold count carry that
 * cycle from step to step.
 */
#include "show/info_slider.h"

#include <algorithm>

#include "assets/asset_lookup.h"

namespace volmira {

namespace {

constexpr uint16_t small_font_asset = 109;
constexpr uint32_t set_pixel = 0xFFFFFFFF;  // white; the top byte is never displayed
constexpr int first_code = 32;              // the font starts at the space
constexpr int last_code = 127;

}  // namespace

InfoSlider::InfoSlider()
    : title_line(line_rows * line_width, 0),
      credit_line(line_rows * line_width, 0),
      slider_band(line_rows * band_width, 0) {}

void InfoSlider::load_small_font() {
  const AssetView font = find_asset(small_font_asset);
  small_font.assign(glyph_count * glyph_pixels, 0);
  for (int b = 0; b < glyph_count * 8; ++b) {
    for (int bit = 0; bit < 8; ++bit) {
      if (font.data[b] & (0x80 >> bit)) small_font[b * 8 + bit] = set_pixel;
    }
  }
}

void InfoSlider::draw_line(const char* text, std::vector<uint32_t>& line) const {
  for (int k = 0; k < line_chars && text[k] != '\0'; ++k) {
    // The cast keeps codes above 127 from turning negative where char is signed. 'A' is 65, so its
    // glyph starts at pixel 33 × 64 = 2112.
    const int code = static_cast<unsigned char>(text[k]);
    if (code < first_code || code > last_code) continue;  // no glyph: the cell stays black
    const uint32_t* glyph = small_font.data() + (code - first_code) * glyph_pixels;
    for (int i = 0; i < line_rows; ++i) {
      std::copy_n(glyph + i * 8, 8, line.data() + i * line_width + 8 * k);
    }
  }
}

void InfoSlider::copy_line_into_band(const std::vector<uint32_t>& line, int band_column) {
  for (int i = 0; i < line_rows; ++i) {
    std::copy_n(line.data() + i * line_width, line_width,
                slider_band.data() + i * band_width + band_column);
  }
}

void InfoSlider::render_info_lines(const char* title, const char* credit) {
  std::fill(title_line.begin(), title_line.end(), 0);
  std::fill(credit_line.begin(), credit_line.end(), 0);
  draw_line(title, title_line);
  draw_line(credit, credit_line);
  // Only the title enters the band here; the credit waits in its own buffer, so after a reset the
  // title slides in from black.
  copy_line_into_band(title_line, line_width);
}

void InfoSlider::clear_band_and_render(const char* title, const char* credit) {
  std::fill(slider_band.begin(), slider_band.end(), 0);
  render_info_lines(title, credit);
}

void InfoSlider::reset_info_slider(const char* title, const char* credit) {
  clear_band_and_render(title, credit);
  slide_moving = true;
  slide_reverse = false;
  credit_pending = true;
  slide_pos = 0;
  slide_hold = 0;
}

void InfoSlider::stop_info_slider(const char* title, const char* credit) {
  clear_band_and_render(title, credit);
  slide_moving = false;
  slide_reverse = false;
  credit_pending = true;
  slide_pos = 0;
  slide_hold = parked;
}

void InfoSlider::show_window(int offset, PixelImage& skin) const {
  for (int i = 0; i < line_rows; ++i) {
    std::copy_n(slider_band.data() + i * band_width + offset, line_width,
                skin.pixels.data() + (window_y + i) * skin.width + window_x);
  }
}

// Counts a stand down; true while it goes on, and for ever while parked.
bool InfoSlider::hold_continues() {
  // A count of 299 gives true 298 times and false on the 299th call; −1 is neither lowered nor
  // equal to 0, so it never runs out.
  if (slide_hold > 0) --slide_hold;
  return slide_hold != 0;
}

// A stand has run out: the title starts sliding out, or the title comes back.
// True when one of them started, which skips the backward-arrival check.
bool InfoSlider::end_hold(bool moving, bool& reverse, int32_t p) {
  if (!moving && !reverse && p >= slide_end) {
    slide_pos = 0;
    // The caller's copy changes too, so the same step goes on to copy a pending credit.
    reverse = slide_reverse = true;
    return true;
  }
  if (p == 0) {
    if (!reverse) slide_moving = true;
    return true;
  }
  return false;
}

void InfoSlider::info_slider_step(const SineTable& ease_table, PixelImage& skin) {
  int offset = static_cast<int>(ease_table[slide_pos]);
  // The eased offset runs from 0 to 255 after truncation, so a reverse slide goes from 256 back to
  // 1.
  if (slide_reverse) offset = line_width - offset;
  show_window(offset, skin);

  bool moving = slide_moving;
  bool reverse = slide_reverse;
  if (moving || reverse) ++slide_pos;
  const int32_t p = slide_pos;

  bool hold_ended = false;
  if (p >= slide_end && moving) {
    slide_moving = false;
    slide_hold = title_hold;
  } else if (!hold_continues()) {
    hold_ended = end_hold(moving, reverse, p);
  }
  // When a reverse slide has just begun, p still holds the old 255; without `hold_ended` the slide
  // would count as finished at once.
  if (!hold_ended && p >= slide_end && reverse) {
    reverse = slide_reverse = false;
    slide_pos = 0;
    slide_hold = credit_hold;
  }
  // The left half is filled only as the title starts to leave, once per reset; later cycles find
  // the credit already there.
  if (credit_pending && reverse) {
    credit_pending = false;
    copy_line_into_band(credit_line, 0);
  }
}

}  // namespace volmira
