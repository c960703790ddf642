#pragma once

#include <cstdint>
#include <vector>

#include "assets/pixel_image.h"
#include "show/sine_tables.h"

namespace volmira {

// The tune information line at the top of the skin: the title slides in from the
// right and stands, the credit line pushes it out from the left and stands, and
// so on, through a 256-column window on a band twice as wide.
struct InfoSlider {
  static constexpr int glyph_count = 96;   // character codes 32 to 127
  static constexpr int glyph_pixels = 64;  // 8 rows of 8
  static constexpr int line_rows = 7;      // the glyphs' eighth row is not drawn
  static constexpr int line_width = 256;   // 32 cells of 8 columns
  static constexpr int line_chars = 32;    // what fits in a line
  static constexpr int band_width = 512;   // credit half, then title half
  static constexpr int window_x = 15;      // the window's top-left pixel in the skin
  static constexpr int window_y = 23;
  static constexpr int32_t title_hold = 299;   // frames the title stands
  static constexpr int32_t credit_hold = 300;  // frames the credit line stands
  static constexpr int32_t parked = -1;        // `slide_hold` while playback is stopped
  static constexpr int32_t slide_end = 255;    // last `ease_table` position of a slide

  // Allocates the lines and the band, all black.
  InfoSlider();

  // Expands the 1-bit small font (asset 109) into white and black pixels.
  void load_small_font();
  // Draws both texts (at most 32 characters each) and puts the title into the
  // band's right half.
  void render_info_lines(const char* title, const char* credit);
  // Starts the forward slide of a freshly loaded tune, on a cleared band.
  void reset_info_slider(const char* title, const char* credit);
  // Parks the slider on the band's black left half.
  void stop_info_slider(const char* title, const char* credit);
  // One show frame: shows the window in the skin, then moves the slide on.
  void info_slider_step(const SineTable& ease_table, PixelImage& skin);

  std::vector<uint32_t> small_font;
  std::vector<uint32_t> title_line;
  std::vector<uint32_t> credit_line;
  std::vector<uint32_t> slider_band;

  int32_t slide_pos = 0;
  bool slide_moving = true;
  bool slide_reverse = false;
  int32_t slide_hold = 0;
  bool credit_pending = true;

 private:
  void clear_band_and_render(const char* title, const char* credit);
  void draw_line(const char* text, std::vector<uint32_t>& line) const;
  void copy_line_into_band(const std::vector<uint32_t>& line, int band_column);
  void show_window(int offset, PixelImage& skin) const;
  bool hold_continues();
  bool end_hold(bool moving, bool& reverse, int32_t p);
};

}  // namespace volmira
