/*
 * Shows a 256-pixel window onto a band 512 pixels wide and 7 rows high, with the title in the
 * right half and the credit in the left. Each step first draws the window at the eased offset,
 * then advances the state, so a change shows one frame later. The title slides in, stands, gives
 * way to the credit and returns, until a reset or stop redraws the band.
 */
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "assets/asset_lookup.h"

namespace volmira {

// A second, literal rendering of the tune information slider, written step for
// step from its description and sharing no code with show/info_slider: its own
// easing table, font expansion, lines and band, and the eight steps of a frame in
// their numbered order, jumps included.
class InfoSliderModel {
 public:
  static constexpr int skin_width = 286;

  InfoSliderModel() : title(7 * 256), credit(7 * 256), band(7 * 512) {
    const float pi = std::bit_cast<float>(0x40490FDBu);
    for (int i = 0; i < 256; ++i)
      ease[i] = static_cast<float>(std::sin(static_cast<double>(pi) * i / 512) * 256);
    font = find_asset(109).data;
  }

  void reset(const char* t, const char* c) {
    clear_and_render(t, c);
    moving = true;
    reverse = false;
    credit_pending = true;
    pos = 0;
    hold = 0;
  }

  void stop(const char* t, const char* c) {
    clear_and_render(t, c);
    moving = false;
    reverse = false;
    credit_pending = true;
    pos = 0;
    hold = -1;
  }

  // One show frame into a 286-pixel-wide skin.
  void step(uint32_t* skin) {
    // 1 and 2
    int o = static_cast<int>(ease[pos]);
    // Truncation makes ease[255], about 255.995, into 255, so the title stands one pixel short;
    // the way back runs from 256 - 0 = 256 down to 1.
    if (reverse) o = 256 - o;
    for (int i = 0; i < 7; ++i)
      for (int x = 0; x < 256; ++x) skin[(23 + i) * skin_width + 15 + x] = band[i * 512 + o + x];
    // 3
    bool m = moving;
    bool r = reverse;
    if (m || r) ++pos;
    const int p = pos;
    // 4
    if (p >= 255 && m) {
      m = moving = false;
      // The next 299 steps count this down, and the one reaching 0 also starts the way back.
      hold = 299;
      goto backward_arrival;
    }
    // 5
    if (hold > 0) {
      --hold;
      if (hold > 0) goto backward_arrival;
    }
    // A negative hold never counts down, so a stopped slider stays at offset 0 over the cleared
    // left half.
    if (hold < 0) goto backward_arrival;
    // 6
    if (!m && !r && p >= 255) {
      pos = 0;
      r = reverse = true;
      goto credit_copy;
    }
    if (p == 0) {
      if (!r) moving = true;
      goto credit_copy;
    }
  backward_arrival:  // 7
    if (p >= 255 && r) {
      r = reverse = false;
      pos = 0;
      hold = 300;
    }
  credit_copy:  // 8
    // Copied once per reset, after drawing, so the left half stays black throughout the first
    // slide-in.
    if (credit_pending && r) {
      credit_pending = false;
      for (int i = 0; i < 7; ++i)
        for (int x = 0; x < 256; ++x) band[i * 512 + x] = credit[i * 256 + x];
    }
  }

  int pos = 0;
  bool moving = true;
  bool reverse = false;
  int hold = 0;
  bool credit_pending = true;

 private:
  void clear_and_render(const char* t, const char* c) {
    for (uint32_t& b : band) b = 0;
    draw(t, title);
    draw(c, credit);
    for (int i = 0; i < 7; ++i)
      for (int x = 0; x < 256; ++x) band[i * 512 + 256 + x] = title[i * 256 + x];
  }

  void draw(const char* text, std::vector<uint32_t>& line) const {
    for (uint32_t& l : line) l = 0;
    for (int k = 0; k < 32 && text[k] != 0; ++k) {
      const int code = static_cast<unsigned char>(text[k]);
      // A code without a glyph still uses up its blank 8-pixel cell.
      if (code < 32 || code > 127) continue;
      for (int i = 0; i < 7; ++i) {
        const uint8_t bits = font[(code - 32) * 8 + i];
        for (int x = 0; x < 8; ++x)
          line[i * 256 + 8 * k + x] = (bits >> (7 - x)) & 1 ? 0xFFFFFFFFu : 0u;
      }
    }
  }

  float ease[256];
  const uint8_t* font;
  std::vector<uint32_t> title;
  std::vector<uint32_t> credit;
  std::vector<uint32_t> band;
};

}  // namespace volmira
