/*
 * Draws the title from letter bitmaps held as text, coloured from the steel and glow ramps. A
 * first pass lays all the shadows and a second adds each letter's outline and face, which keeps
 * the shadows underneath. Both passes and wordmark_width advance by the letter's width plus the
 * same gap, so the measured width matches the drawn faces; outline and shadow reach beyond it.
 */
#include "tools/art/wordmark.h"

#include <array>
#include <string_view>

#include "tools/art/pixel_art.h"
#include "tools/art/skin_theme.h"

namespace volmira {
namespace {

// Every letter has 14 rows, so they share a baseline and chrome's horizon crosses them all at the
// same height.
constexpr std::string_view letter_v[] = {
    "###......###", "###......###", "###......###", "###......###", "###......###",
    "###......###", ".###....###.", ".###....###.", "..###..###..", "..###..###..",
    "...######...", "...######...", "....####....", ".....##.....",
};
constexpr std::string_view letter_o[] = {
    "..########..", ".##########.", "###......###", "###......###", "###......###",
    "###......###", "###......###", "###......###", "###......###", "###......###",
    "###......###", "###......###", ".##########.", "..########..",
};
constexpr std::string_view letter_l[] = {
    "###.......", "###.......", "###.......", "###.......", "###.......",
    "###.......", "###.......", "###.......", "###.......", "###.......",
    "###.......", "###.......", "##########", "##########",
};
constexpr std::string_view letter_m[] = {
    "###.......###", "####.....####", "#####...#####", "###.##.##.###", "###..###..###",
    "###...#...###", "###.......###", "###.......###", "###.......###", "###.......###",
    "###.......###", "###.......###", "###.......###", "###.......###",
};
constexpr std::string_view letter_i[] = {
    "###", "###", "###", "###", "###", "###", "###",
    "###", "###", "###", "###", "###", "###", "###",
};
constexpr std::string_view letter_r[] = {
    "#########...", "##########..", "###.....###.", "###......###", "###......###",
    "###.....###.", "##########..", "#########...", "###...###...", "###....###..",
    "###.....###.", "###.....###.", "###......###", "###......###",
};
constexpr std::string_view letter_a[] = {
    "....####....", "...######...", "..###..###..", ".###....###.", "###......###",
    "###......###", "###......###", "############", "############", "###......###",
    "###......###", "###......###", "###......###", "###......###",
};

const std::array<PixelArt, 7> letters = {letter_v, letter_o, letter_l, letter_m,
                                         letter_i, letter_r, letter_a};
// The shadow reaches into the first two gap columns and the next letter's outline takes the third,
// so neighbours do not overlap.
constexpr int letter_gap = 3;

// Chrome: a pale sky fading down to a dark horizon, then cyan ground brightening
// towards the bottom of the letters.
Rgb chrome(int row) {
  // Rows 0 to 6 run from steel 23 down to 11, row 7 is the dark line, and rows 8 to 13 run from
  // glow 8 up to 13.
  constexpr int horizon = 7;
  if (row < horizon) return steel(23 - 2 * row);
  if (row == horizon) return steel(4);
  return glow(7 + row - horizon);
}

}  // namespace

int wordmark_width() {
  // Starts one gap below zero because the loop adds a gap after the last letter too: 74 columns of
  // letters plus 6 gaps of 3 make 92.
  int width = -letter_gap;
  for (PixelArt letter : letters) width += art_width(letter) + letter_gap;
  return width;
}

void draw_wordmark(RgbCanvas& canvas, int x, int y) {
  int left = x;
  for (PixelArt letter : letters) {
    draw_art_shadow(canvas, letter, left, y, 2, 2, steel(1));
    left += art_width(letter) + letter_gap;
  }
  left = x;
  for (PixelArt letter : letters) {
    // Has to follow the shadow, since it overwrites the shadow pixels that touch the letter to
    // leave a dark rim.
    draw_art_outline(canvas, letter, left, y, steel(0));
    draw_art(canvas, letter, left, y, [](int, int row) { return chrome(row); });
    left += art_width(letter) + letter_gap;
  }
}

}  // namespace volmira
