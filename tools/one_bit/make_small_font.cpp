// Builds the small font (asset 109) from assets/src/small_font.txt:
//   make_small_font OUTDIR [SOURCE_DIR]
// Each glyph there is a header line holding its character in single quotes,
// then its rows 0 to 6 as eight characters, '#' ink and '.' background.

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "tools/one_bit/asset_source.h"
#include "tools/one_bit/one_bit_image.h"

namespace volmira {
namespace {

constexpr ProgramText program = {
    "make_small_font",
    "usage: make_small_font OUTDIR [SOURCE_DIR]\n"
    "Builds the small font, asset 109, from SOURCE_DIR/small_font.txt (by default the\n"
    "repository's assets/src) as OUTDIR/109.bin.\n"
    "\n"
    "  --help     show this text\n"
    "  --version  show the version\n"};

constexpr int small_font_id = 109;
constexpr int first_code = 32;
constexpr int glyph_count = 96;       // codes 32 to 127
constexpr int glyph_size = 8;         // 8 × 8 cells
constexpr int drawn_rows = 7;         // the information line never shows row 7
constexpr int last_drawn_code = 126;  // 127 stays blank

bool is_header(const std::string& line) {
  return line.size() == 3 && line.front() == '\'' && line.back() == '\'';
}

// Comments start with "# ", which no glyph row can: a stray row is an error, not a comment.
bool is_comment_or_blank(const std::string& line) {
  return line.empty() || line.rfind("# ", 0) == 0;
}

bool is_glyph_row(const std::string& line) {
  return line.size() == glyph_size && line.find_first_not_of(".#") == std::string::npos;
}

// The whole font as one image: glyph k occupies rows 8k to 8k + 7, so that its
// bytes come out in glyph order, one byte per row.
std::optional<OneBitImage> parse_small_font(const std::vector<std::string>& lines) {
  OneBitImage font(glyph_size, glyph_size * glyph_count);
  std::vector<bool> defined(glyph_count, false);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (is_comment_or_blank(lines[i])) continue;
    const int code = is_header(lines[i]) ? static_cast<unsigned char>(lines[i][1]) : 0;
    if (code < first_code || code > last_drawn_code || defined[code - first_code]) {
      std::fprintf(stderr, "line %zu: expected a new glyph header 'c'\n", i + 1);
      return std::nullopt;
    }
    const int glyph = code - first_code;
    defined[glyph] = true;
    for (int row = 0; row < drawn_rows; ++row) {
      const size_t at = i + 1 + row;
      if (at >= lines.size() || !is_glyph_row(lines[at])) {
        std::fprintf(stderr, "line %zu: expected a row of 8 '#' or '.'\n", at + 1);
        return std::nullopt;
      }
      for (int x = 0; x < glyph_size; ++x) {
        font.set_ink(x, glyph * glyph_size + row, lines[at][x] == '#');
      }
    }
    i += drawn_rows;
  }
  for (int code = first_code; code <= last_drawn_code; ++code) {
    if (!defined[code - first_code]) {
      std::fprintf(stderr, "no glyph for code %d\n", code);
      return std::nullopt;
    }
  }
  return font;
}

}  // namespace
}  // namespace volmira

int main(int argc, char** argv) {
  using namespace volmira;
  return generate_asset_from_source(argc, argv, program, "small_font.txt", small_font_id,
                                    parse_small_font);
}
