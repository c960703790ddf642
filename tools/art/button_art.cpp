/*
 * Draws the player's button images pixel by pixel and turns a finished strip into raw asset bytes.
 * draw_strip() calls draw_button() for each image, which lays down a metal plate first and then
 * puts either a transport icon or the stereo/mono lamps on it. The look passes through all of
 * these steps and selects the shades and a one-pixel shift. Later drawing covers earlier drawing,
 * so the order of calls matters.
 */
#include "tools/art/button_art.h"

#include <array>
#include <string_view>

#include "tools/art/pixel_art.h"
#include "tools/art/skin_theme.h"

namespace volmira {
namespace {

constexpr std::string_view previous_icon[] = {
    "##....#...#",  //
    "##...##..##",  //
    "##..###.###",  //
    "##.########",  //
    "##..###.###",  //
    "##...##..##",  //
    "##....#...#",  //
};
constexpr std::string_view next_icon[] = {
    "#...#....##",  //
    "##..##...##",  //
    "###.###..##",  //
    "########.##",  //
    "###.###..##",  //
    "##..##...##",  //
    "#...#....##",  //
};
constexpr std::string_view play_icon[] = {
    "#....",  //
    "##...",  //
    "###..",  //
    "####.",  //
    "#####",  //
    "####.",  //
    "###..",  //
    "##...",  //
    "#....",  //
};
constexpr std::string_view stop_icon[] = {
    "#######", "#######", "#######", "#######", "#######", "#######", "#######",
};
constexpr std::string_view stereo_label[] = {
    "###.###",  //
    "#....#.",  //
    "###..#.",  //
    "..#..#.",  //
    "###..#.",  //
};

// An icon with the position of its top left corner in an unpressed button. The widest icons cover
// columns 2 to 12, so after the pressed shift they still end at column 13, inside the two-pixel
// border.
struct IconPlacement {
  PixelArt art;
  int x;
  int y;
};

IconPlacement transport_icon(ButtonImage image) {
  switch (image) {
    case previous_image:
      return {previous_icon, 2, 4};
    case play_image:
      return {play_icon, 6, 3};
    case stop_image:
      return {stop_icon, 4, 4};
    // Catches every image not named above. draw_button() handles mode_image itself, so it doesn't
    // arrive here.
    default:
      return {next_icon, 2, 4};
  }
}

// A transport icon: cyan light, brighter towards its top, over a dark drop shadow. Pressed,
// it moves down and right by a pixel and glows brighter.
void draw_transport_icon(RgbCanvas& button, ButtonImage image, ButtonLook look) {
  const IconPlacement icon = transport_icon(image);
  const int shift = look == ButtonLook::pressed ? 1 : 0;
  const int brightness = look == ButtonLook::pressed ? 15 : 13;
  const int x = icon.x + shift;
  const int y = icon.y + shift;
  // The shadow goes first so that the icon covers it where they overlap.
  draw_art_shadow(button, icon.art, x, y, 1, 1, steel(2));
  // The integer division dims the icon by one step every three rows: the 9-row play icon runs
  // through 13, 12 and 11, or 15, 14 and 13 when pressed.
  draw_art(button, icon.art, x, y, [&](int, int row) { return glow(brightness - row / 3); });
}

// A round lamp of 3 × 3 light in a dark 5 × 5 bezel.
void draw_lamp(RgbCanvas& button, int x, int y, bool lit) {
  // The two bars form a cross that leaves the four corner pixels of the 5 × 5 square as they were,
  // which rounds the lamp.
  button.fill_rect(x + 1, y, 3, 5, steel(1));
  button.fill_rect(x, y + 1, 5, 3, steel(1));
  button.fill_rect(x + 1, y + 1, 3, 3, lit ? glow(11) : glow(1));
  // The centre and the top left highlight must follow the fill, which would wipe them out.
  button.set(x + 2, y + 2, lit ? glow(15) : glow(2));
  button.set(x + 1, y + 1, lit ? glow(14) : glow(3));
}

// The stereo/mono switch: two lamps over an "ST" label, lit for stereo, dark for mono.
void draw_mode_switch(RgbCanvas& button, ButtonLook look) {
  const bool lit = look == ButtonLook::normal;
  const int shift = lit ? 0 : 1;
  draw_lamp(button, 2 + shift, 2 + shift, lit);
  draw_lamp(button, 8 + shift, 2 + shift, lit);
  const int x = 4 + shift;
  const int y = 9 + shift;
  if (lit) {
    draw_art_shadow(button, stereo_label, x, y, 1, 1, steel(2));
    draw_art(button, stereo_label, x, y, [](int, int row) { return glow(14 - row); });
  } else {
    draw_art_shadow(button, stereo_label, x, y, 1, 1, steel(10));
    draw_art(button, stereo_label, x, y, [](int, int) { return steel(3); });
  }
}

}  // namespace

void draw_plate(RgbCanvas& canvas, int x, int y, int width, int height, ButtonLook look) {
  const bool raised = look == ButtonLook::normal;
  // Two pixels are left free on each side for the two frames drawn below.
  for (int row = 2; row < height - 2; ++row) {
    // Multiplying before dividing keeps the slope in whole numbers. At height 16 a raised plate
    // goes from 12 at row 2 to 10 at row 13, a pressed one from 7 to 8.
    const int level = raised ? 12 - 3 * row / height : 7 + 2 * row / height;
    canvas.fill_rect(x + 2, y + row, width - 4, 1, steel(level));
  }
  if (raised) {
    canvas.frame_rect(x, y, width, height, steel(19), steel(1));
    canvas.frame_rect(x + 1, y + 1, width - 2, height - 2, steel(15), steel(5));
  } else {
    canvas.frame_rect(x, y, width, height, steel(1), steel(17));
    canvas.frame_rect(x + 1, y + 1, width - 2, height - 2, steel(4), steel(10));
  }
}

RgbCanvas draw_button(ButtonImage image, ButtonLook look) {
  RgbCanvas button(button_size, button_size);
  draw_plate(button, 0, 0, button_size, button_size, look);
  if (image == mode_image) {
    draw_mode_switch(button, look);
  } else {
    draw_transport_icon(button, image, look);
  }
  return button;
}

RgbCanvas draw_strip(ButtonLook look) {
  RgbCanvas strip(strip_width, strip_height);
  // The enum value is the position in the strip: image 4 starts at column 64. Reordering
  // ButtonImage therefore changes the asset's layout.
  for (int image = 0; image < button_image_count; ++image) {
    strip.blit(draw_button(static_cast<ButtonImage>(image), look), button_size * image, 0);
  }
  return strip;
}

std::vector<uint8_t> strip_asset_bytes(const RgbCanvas& strip) {
  std::vector<uint8_t> bytes;
  bytes.reserve(strip_bytes);
  // A full strip of 80 × 16 pixels gives 3840 bytes.
  for (const Rgb& pixel : strip.pixels()) bytes.insert(bytes.end(), {pixel.r, pixel.g, pixel.b});
  return bytes;
}

}  // namespace volmira
