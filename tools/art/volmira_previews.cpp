// volmira-previews OUTDIR: writes a PNG preview of every embedded image asset (skin,
// button strips, texture, fonts, ball frames, small sprite), decoded by its layout.
// Assets that are not embedded are skipped.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/program_options.h"
#include "assets/asset_lookup.h"
#include "assets/button_strip.h"
#include "assets/catalogue.h"
#include "assets/image_loader.h"
#include "platform/program_arguments.h"
#include "platform/utf8_path.h"
#include "tools/art/rgb_canvas.h"
#include "tools/files/png_file.h"

namespace volmira {
namespace {

constexpr ProgramText program = {
    "volmira-previews",
    "usage: volmira-previews OUTDIR\n"
    "Writes a PNG preview of every embedded image (skin, button strips, texture, fonts,\n"
    "ball frames, small sprite) into OUTDIR, made when missing.\n"
    "\n"
    "  --help     show this text\n"
    "  --version  show the version\n"};

constexpr Rgb ink = {255, 255, 255};
constexpr Rgb gutter = {72, 72, 96};  // between the cells of a sheet

// A sheet of one-bit cells, `columns` to a row with a one-pixel gutter around each.
struct OneBitSheet {
  uint16_t id;
  const char* name;
  int cell_width;
  int cell_height;
  int cells;
  int columns;
};
constexpr OneBitSheet one_bit_sheets[] = {
    {small_font_asset, "small_font", 8, 8, 96, 16},
    {big_font_asset, "big_font", 24, 24, 64, 16},
    {ball_frames_asset, "ball_frames", 64, 64, 8, 8},
    {small_sprite_asset, "small_sprite", 16, 16, 2, 2},  // the image, then its mask
};

bool is_embedded_in_full(uint16_t id) {
  const CatalogueEntry* entry = find_catalogue_entry(id);
  return entry != nullptr && find_asset(id).size == entry->size;
}

bool write_canvas(const std::string& outdir, const std::string& name, const RgbCanvas& canvas) {
  const std::string path = outdir + "/" + name + ".png";
  errno = 0;
  const bool written = write_png(path, canvas.packed().data(), canvas.width(), canvas.height());
  if (written) {
    std::printf("wrote %s\n", path.c_str());
  } else {
    std::printf("FAILED %s: %s\n", path.c_str(),
                errno != 0 ? std::strerror(errno) : "the picture could not be encoded");
  }
  return written;
}

RgbCanvas draw_one_bit_sheet(const OneBitSheet& sheet) {
  const uint8_t* data = find_asset(sheet.id).data;
  const int rows = (sheet.cells + sheet.columns - 1) / sheet.columns;
  const int row_bytes = sheet.cell_width / 8;
  RgbCanvas canvas(sheet.columns * (sheet.cell_width + 1) + 1, rows * (sheet.cell_height + 1) + 1,
                   gutter);
  for (int cell = 0; cell < sheet.cells; ++cell) {
    const int left = 1 + (cell % sheet.columns) * (sheet.cell_width + 1);
    const int top = 1 + (cell / sheet.columns) * (sheet.cell_height + 1);
    const uint8_t* bits = data + cell * row_bytes * sheet.cell_height;
    for (int y = 0; y < sheet.cell_height; ++y) {
      for (int x = 0; x < sheet.cell_width; ++x) {
        const bool set = bits[y * row_bytes + x / 8] & (0x80 >> (x % 8));
        canvas.set(left + x, top + y, set ? ink : Rgb{});
      }
    }
  }
  return canvas;
}

RgbCanvas canvas_of(const PixelImage& image) {
  RgbCanvas canvas(image.width, image.height);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const uint8_t* rgb = &image.bytes[3 * (y * image.width + x)];
      canvas.set(x, y, {rgb[0], rgb[1], rgb[2]});
    }
  }
  return canvas;
}

RgbCanvas draw_strip(uint16_t id) {
  PixelImage strip;
  strip.width = strip_width;
  strip.height = strip_height;
  const AssetView asset = find_asset(id);
  strip.bytes.assign(asset.data, asset.data + asset.size);
  return canvas_of(strip);
}

// Three by three copies, to show whether the edges meet.
RgbCanvas tile(const RgbCanvas& picture) {
  RgbCanvas tiled(3 * picture.width(), 3 * picture.height());
  for (int i = 0; i < 9; ++i)
    tiled.blit(picture, picture.width() * (i % 3), picture.height() * (i / 3));
  return tiled;
}

bool write_previews(const std::string& outdir) {
  std::error_code error;
  std::filesystem::create_directories(path_of_utf8(outdir), error);
  if (error) {
    std::fprintf(stderr, "%s: cannot make %s: %s\n", program.name, outdir.c_str(),
                 error.message().c_str());
    return false;
  }
  bool ok = true;
  if (is_embedded_in_full(skin_asset)) {
    ok &= write_canvas(outdir, "skin", canvas_of(load_indexed_image(skin_asset)));
  }
  if (is_embedded_in_full(texture_asset)) {
    const RgbCanvas texture = canvas_of(load_indexed_image(texture_asset));
    ok &= write_canvas(outdir, "texture", texture);
    ok &= write_canvas(outdir, "texture_tiled", tile(texture));
  }
  if (is_embedded_in_full(normal_strip_asset)) {
    ok &= write_canvas(outdir, "strip_normal", draw_strip(normal_strip_asset));
  }
  if (is_embedded_in_full(pressed_strip_asset)) {
    ok &= write_canvas(outdir, "strip_pressed", draw_strip(pressed_strip_asset));
  }
  for (const OneBitSheet& sheet : one_bit_sheets) {
    if (is_embedded_in_full(sheet.id))
      ok &= write_canvas(outdir, sheet.name, draw_one_bit_sheet(sheet));
  }
  return ok;
}

}  // namespace
}  // namespace volmira

int main(int argc, char** argv) {
  const std::vector<std::string> args = volmira::program_arguments(argc, argv);
  if (const auto status = volmira::answer_positional_only(args, volmira::program, 1, 1)) {
    return *status;
  }
  return volmira::write_previews(args[0]) ? 0 : 1;
}
