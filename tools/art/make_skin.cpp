// make_skin OUTDIR: draws the window's face and writes it as the indexed image 169.bin,
// 286 × 236, top row first. The buttons in it are the normal-look strip images, so
// restoring a button after its pressed look changes no pixel.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "app/program_options.h"
#include "assets/catalogue.h"
#include "platform/program_arguments.h"
#include "tools/art/asset_output.h"
#include "tools/art/button_art.h"
#include "tools/art/indexed_bitmap.h"
#include "tools/art/pixel_art.h"
#include "tools/art/skin_theme.h"
#include "tools/art/wordmark.h"

namespace volmira {
namespace {

constexpr ProgramText program = {"make_skin",
                                 "usage: make_skin OUTDIR\n"
                                 "Draws the window's face, asset 169, as OUTDIR/169.bin.\n"
                                 "\n"
                                 "  --help     show this text\n"
                                 "  --version  show the version\n"};

constexpr int skin_width = 286;
constexpr int skin_height = 236;

// Regions the program draws into or reacts to, as inclusive-exclusive rectangles.
struct Area {
  int x;
  int y;
  int width;
  int height;
};
constexpr Area effect_area = {5, 39, 256, 192};
constexpr Area info_line = {15, 23, 256, 7};
constexpr Area close_plate = {266, 37, 16, 16};     // around the close hot spot
constexpr Area minimise_plate = {266, 55, 16, 16};  // around the minimise hot spot
constexpr Area grille = {266, 74, 16, 68};
constexpr Area button_well = {265, 144, 18, 90};  // the recess the five buttons sit in
constexpr int white_line_row = 234;

struct ButtonSpot {
  ButtonImage image;
  int x;
  int y;
};
constexpr ButtonSpot button_spots[] = {
    {mode_image, 266, 145}, {previous_image, 266, 163}, {play_image, 266, 181},
    {stop_image, 266, 199}, {next_image, 266, 217},
};

// A fixed-seed xorshift generator: the same skin on every run and every machine.
class Streaks {
 public:
  uint32_t next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }

 private:
  uint32_t state_ = 0x5EED1234u;
};

// Brushed metal: runs of slightly lighter or darker steel along each row.
void draw_brushed_face(RgbCanvas& canvas) {
  Streaks streaks;
  for (int y = 0; y < skin_height; ++y) {
    const int base = 9 - 2 * y / skin_height;
    int x = 0;
    while (x < skin_width) {
      const uint32_t r = streaks.next();
      const int run = 3 + static_cast<int>(r % 17);
      const int offset = static_cast<int>((r >> 8) % 4 == 0) - static_cast<int>((r >> 12) % 5 == 0);
      canvas.fill_rect(x, y, run, 1, steel(base + offset));
      x += run;
    }
  }
}

// The outline of the borderless window and a bright inner edge catching the light.
void draw_window_edge(RgbCanvas& canvas) {
  canvas.frame_rect(0, 0, skin_width, skin_height, steel(4), steel(0));
  canvas.frame_rect(1, 1, skin_width - 2, skin_height - 2, steel(17), steel(3));
}

// A black panel sunk into the face: shadowed above and left, lit below and right.
void draw_recess(RgbCanvas& canvas, Area area) {
  canvas.fill_rect(area.x, area.y, area.width, area.height, Rgb{});
  canvas.frame_rect(area.x - 1, area.y - 1, area.width + 2, area.height + 2, steel(2), steel(15));
  canvas.frame_rect(area.x - 2, area.y - 2, area.width + 4, area.height + 4, steel(5), steel(11));
}

constexpr std::string_view screw_head[] = {".###.", "#####", "#####", "#####", ".###."};

// A round screw head with a diagonal slot.
void draw_screw(RgbCanvas& canvas, int x, int y) {
  draw_art_shadow(canvas, screw_head, x, y, 1, 1, steel(2));
  draw_art(canvas, screw_head, x, y,
           [](int column, int row) { return steel(21 - 2 * (column + row)); });
  for (int i = 1; i < 4; ++i) canvas.set(x + 4 - i, y + i, steel(3));
}

// An engraved line: a dark groove with a lit lower lip.
void draw_groove(RgbCanvas& canvas, int x, int y, int width) {
  canvas.fill_rect(x, y, width, 1, steel(3));
  canvas.fill_rect(x, y + 1, width, 1, steel(14));
}

// The title band above the information line: the wordmark between engraved lines,
// with a screw at either end.
void draw_title_band(RgbCanvas& canvas) {
  constexpr int letters_top = 4;
  const int letters_left = (skin_width - wordmark_width()) / 2;
  constexpr int margin = 8;
  constexpr int band_left = 15;
  constexpr int band_right = 271;
  for (int groove_y : {8, 12, 16}) {
    draw_groove(canvas, band_left, groove_y, letters_left - margin - band_left);
    const int right_start = letters_left + wordmark_width() + margin;
    draw_groove(canvas, right_start, groove_y, band_right - right_start);
  }
  draw_wordmark(canvas, letters_left, letters_top);
  draw_screw(canvas, 5, 10);
  draw_screw(canvas, skin_width - 10, 10);
}

constexpr std::string_view close_mark[] = {
    "##....##", "###..###", ".######.", "..####..", "..####..", ".######.", "###..###", "##....##",
};
constexpr std::string_view minimise_mark[] = {"########", "########"};

// The close and minimise hot spots as raised plates carrying their marks.
void draw_window_controls(RgbCanvas& canvas) {
  draw_plate(canvas, close_plate.x, close_plate.y, close_plate.width, close_plate.height,
             ButtonLook::normal);
  draw_art_shadow(canvas, close_mark, close_plate.x + 4, close_plate.y + 4, 1, 1, steel(2));
  draw_art(canvas, close_mark, close_plate.x + 4, close_plate.y + 4,
           [](int, int row) { return ember(6 - row / 2); });
  draw_plate(canvas, minimise_plate.x, minimise_plate.y, minimise_plate.width,
             minimise_plate.height, ButtonLook::normal);
  draw_art_shadow(canvas, minimise_mark, minimise_plate.x + 4, minimise_plate.y + 10, 1, 1,
                  steel(2));
  draw_art(canvas, minimise_mark, minimise_plate.x + 4, minimise_plate.y + 10,
           [](int, int row) { return glow(13 - row); });
}

// A speaker grille: rows of round holes, every other row offset by half a pitch,
// drilled into a sunken panel. Each hole is dark with a lit lower rim.
void draw_grille(RgbCanvas& canvas) {
  constexpr int pitch = 4;
  canvas.fill_rect(grille.x, grille.y, grille.width, grille.height, steel(6));
  canvas.frame_rect(grille.x, grille.y, grille.width, grille.height, steel(2), steel(15));
  int row = 0;
  for (int y = grille.y + 3; y + 3 < grille.y + grille.height; y += pitch - 1, ++row) {
    for (int x = grille.x + 2 + (row % 2) * pitch / 2; x + 3 < grille.x + grille.width;
         x += pitch) {
      canvas.fill_rect(x, y, 2, 2, steel(0));
      canvas.set(x + 2, y + 1, steel(12));
      canvas.set(x, y + 2, steel(10));
      canvas.set(x + 1, y + 2, steel(12));
    }
  }
}

void draw_buttons(RgbCanvas& canvas) {
  canvas.fill_rect(button_well.x, button_well.y, button_well.width, button_well.height, steel(1));
  for (const ButtonSpot& spot : button_spots) {
    canvas.blit(draw_button(spot.image, ButtonLook::normal), spot.x, spot.y);
  }
}

// The program draws a white line along row 234; it sits in a dark groove.
void draw_line_groove(RgbCanvas& canvas) {
  canvas.fill_rect(2, white_line_row - 1, skin_width - 4, 1, steel(1));
  canvas.fill_rect(2, white_line_row, skin_width - 4, 1, steel(12));
}

RgbCanvas draw_skin() {
  RgbCanvas canvas(skin_width, skin_height);
  draw_brushed_face(canvas);
  draw_window_edge(canvas);
  draw_title_band(canvas);
  draw_recess(canvas, info_line);
  draw_recess(canvas, effect_area);
  draw_window_controls(canvas);
  draw_grille(canvas);
  draw_buttons(canvas);
  draw_line_groove(canvas);
  return canvas;
}

}  // namespace
}  // namespace volmira

int main(int argc, char** argv) {
  using namespace volmira;
  const std::vector<std::string> args = volmira::program_arguments(argc, argv);
  if (const auto status = answer_positional_only(args, program, 1, 1)) return *status;
  IndexedBitmap bitmap;
  if (!index_colours(draw_skin(), bitmap)) {
    std::fprintf(stderr, "make_skin: the skin uses more than 256 colours\n");
    return 1;
  }
  return write_asset(args[0], skin_asset, encode_indexed_bitmap(bitmap, RowOrder::top_first)) ? 0
                                                                                              : 1;
}
