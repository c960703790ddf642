// Builds the big font (asset 135) from the strokes in assets/src/big_font.txt:
//   make_big_font OUTDIR [SOURCE_DIR]
// The file's header comment describes its commands.

#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tools/one_bit/asset_source.h"
#include "tools/one_bit/one_bit_image.h"
#include "tools/one_bit/stroke_pen.h"

namespace volmira {
namespace {

constexpr ProgramText program = {
    "make_big_font",
    "usage: make_big_font OUTDIR [SOURCE_DIR]\n"
    "Draws the big font, asset 135, from the strokes in SOURCE_DIR/big_font.txt (by\n"
    "default the repository's assets/src) as OUTDIR/135.bin.\n"
    "\n"
    "  --help     show this text\n"
    "  --version  show the version\n"};

constexpr int big_font_id = 135;
constexpr int first_code = 32;
constexpr int glyph_count = 64;  // codes 32 to 95
constexpr int glyph_size = 24;

struct BigFontParser {
  OneBitImage font = OneBitImage(glyph_size, glyph_size* glyph_count);
  double pen_radius = 0;         // for the glyphs to come
  std::optional<StrokePen> pen;  // the glyph being drawn
  int glyph = -1;
  std::vector<bool> defined = std::vector<bool>(glyph_count, false);

  // Inks the glyph drawn so far; the next glyph's header replaces the pen.
  void finish_glyph() {
    if (pen) pen->ink(font, 0, glyph * glyph_size, glyph_size);
  }

  bool start_glyph(const std::string& line) {
    if (line.size() != 3 || line.back() != '\'') return false;
    const int code = static_cast<unsigned char>(line[1]);
    if (code < first_code || code >= first_code + glyph_count || defined[code - first_code]) {
      return false;
    }
    finish_glyph();
    glyph = code - first_code;
    defined[glyph] = true;
    pen.emplace(pen_radius);
    return true;
  }

  bool stroke(const std::string& line) {
    std::istringstream in(line);
    std::string command;
    in >> command;
    std::vector<double> numbers;
    for (double v; in >> v;) numbers.push_back(v);
    if (!in.eof()) return false;
    if (command == "pen" && numbers.size() == 1) {
      if (pen) {
        pen->set_radius(numbers[0]);
      } else {
        pen_radius = numbers[0];
      }
      return true;
    }
    if (!pen) return false;
    if (command == "line" && numbers.size() >= 4 && numbers.size() % 2 == 0) {
      std::vector<PenPoint> points;
      for (size_t i = 0; i < numbers.size(); i += 2) points.push_back({numbers[i], numbers[i + 1]});
      pen->line(points);
      return true;
    }
    if (command == "arc" && numbers.size() == 6) {
      pen->arc({numbers[0], numbers[1]}, numbers[2], numbers[3], numbers[4], numbers[5]);
      return true;
    }
    if (command == "dot" && numbers.size() == 2) {
      pen->dot({numbers[0], numbers[1]});
      return true;
    }
    return false;
  }

  bool parse_line(const std::string& line) {
    if (line.empty() || line[0] == '#') return true;
    return line[0] == '\'' ? start_glyph(line) : stroke(line);
  }
};

std::optional<OneBitImage> draw_big_font(const std::vector<std::string>& lines) {
  BigFontParser parser;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!parser.parse_line(lines[i])) {
      std::fprintf(stderr, "line %zu: cannot read \"%s\"\n", i + 1, lines[i].c_str());
      return std::nullopt;
    }
  }
  parser.finish_glyph();
  for (int g = 0; g < glyph_count; ++g) {
    if (!parser.defined[g]) {
      std::fprintf(stderr, "no glyph for code %d\n", first_code + g);
      return std::nullopt;
    }
  }
  return parser.font;
}

}  // namespace
}  // namespace volmira

int main(int argc, char** argv) {
  using namespace volmira;
  return generate_asset_from_source(argc, argv, program, "big_font.txt", big_font_id,
                                    draw_big_font);
}
