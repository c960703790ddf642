// make_texture OUTDIR: writes the rotozoomer's texture, 142.bin: a 128 × 128 indexed
// image stored bottom row first, 9 palette entries of which indices 0 to 7 are used.
// The pattern is a sum of waves whose periods divide 128, so it tiles seamlessly.
#include <cmath>
#include <string>
#include <vector>

#include "app/program_options.h"
#include "assets/catalogue.h"
#include "platform/program_arguments.h"
#include "tools/art/asset_output.h"
#include "tools/art/indexed_bitmap.h"

namespace volmira {
namespace {

constexpr ProgramText program = {"make_texture",
                                 "usage: make_texture OUTDIR\n"
                                 "Draws the rotozoomer's texture, asset 142, as OUTDIR/142.bin.\n"
                                 "\n"
                                 "  --help     show this text\n"
                                 "  --version  show the version\n"};

constexpr int texture_size = 128;
constexpr int shades = 8;
constexpr double two_pi = 6.283185307179586;

// Eight shades from deep indigo through magenta to gold, and a ninth entry the
// picture never uses.
const Rgb texture_palette[] = {
    {16, 8, 48},    {44, 14, 96},   {92, 20, 132},   {150, 30, 140}, {206, 56, 120},
    {240, 110, 84}, {252, 176, 70}, {255, 236, 150}, {0, 0, 0},
};

// A wave over the tile, `cycles_x` and `cycles_y` whole periods across it.
double wave(int x, int y, int cycles_x, int cycles_y) {
  return std::sin(two_pi * (cycles_x * x + cycles_y * y) / texture_size);
}

// The plasma height at texel (x, y), from -4 to 4.
double height(int x, int y) {
  return wave(x, y, 2, 0) + wave(x, y, 0, 2) + wave(x, y, 1, 1) + wave(x, y, 1, -2);
}

// Contour bands that climb through the shades and back down, so that neighbouring
// bands always differ by one shade.
uint8_t shade(double h) {
  constexpr int bands = 2 * (shades - 1);
  constexpr int band_cycles = 2;
  const int band = static_cast<int>(std::floor((h + 4.0) / 8.0 * bands * band_cycles)) % bands;
  return static_cast<uint8_t>(band < shades ? band : bands - band);
}

IndexedBitmap draw_texture() {
  IndexedBitmap bitmap;
  bitmap.width = texture_size;
  bitmap.height = texture_size;
  bitmap.palette.assign(std::begin(texture_palette), std::end(texture_palette));
  for (int y = 0; y < texture_size; ++y) {
    for (int x = 0; x < texture_size; ++x) bitmap.indices.push_back(shade(height(x, y)));
  }
  return bitmap;
}

}  // namespace
}  // namespace volmira

int main(int argc, char** argv) {
  using namespace volmira;
  const std::vector<std::string> args = volmira::program_arguments(argc, argv);
  if (const auto status = answer_positional_only(args, program, 1, 1)) return *status;
  const auto bytes = encode_indexed_bitmap(draw_texture(), RowOrder::bottom_first);
  return write_asset(args[0], texture_asset, bytes) ? 0 : 1;
}
