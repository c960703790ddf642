// make_icons OUTDIR: writes the disk's icons: OUTDIR/volmira-N.png for the desktop's
// icon theme, N = 16, 32, 48, 64, 128 and 256, and OUTDIR/volmira.ico for Windows,
// with the sizes 16, 24, 32, 48 and 256 that Explorer, the taskbar and Alt+Tab ask
// for. Each is the disk's own play button (image 1 of the normal button strip, as
// embedded), enlarged by repeating pixels as the window shows it enlarged: every
// pixel an N/16 × N/16 block, the blocks of 24 one and two pixels wide in turn.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/program_options.h"
#include "assets/asset_lookup.h"
#include "assets/button_strip.h"
#include "assets/catalogue.h"
#include "platform/program_arguments.h"
#include "tools/files/file_bytes.h"
#include "tools/files/icon_file.h"
#include "tools/files/png_file.h"

namespace volmira {
namespace {

constexpr ProgramText program = {
    "make_icons",
    "usage: make_icons OUTDIR\n"
    "Draws the disk's icons as OUTDIR/volmira-N.png (N = 16, 32, 48, 64, 128, 256) for\n"
    "the desktop and OUTDIR/volmira.ico (16, 24, 32, 48, 256) for Windows.\n"
    "\n"
    "  --help     show this text\n"
    "  --version  show the version\n"};

constexpr int theme_sizes[] = {16, 32, 48, 64, 128, 256};
constexpr int windows_sizes[] = {16, 24, 32, 48, 256};

std::vector<uint32_t> play_button_icon(int size) {
  const uint8_t* strip = find_asset(normal_strip_asset).data;
  std::vector<uint32_t> pixels(static_cast<size_t>(size) * size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const uint8_t* rgb =
          strip + strip_byte_offset(play_image, x * button_size / size, y * button_size / size);
      pixels[static_cast<size_t>(y) * size + x] =
          uint32_t{rgb[0]} << 16 | uint32_t{rgb[1]} << 8 | rgb[2];
    }
  }
  return pixels;
}

bool said_unwritten(const std::string& path) {
  std::fprintf(stderr, "make_icons: cannot write %s\n", path.c_str());
  return false;
}

bool write_theme_icons(const std::string& outdir) {
  for (const int size : theme_sizes) {
    const std::string path = outdir + "/volmira-" + std::to_string(size) + ".png";
    if (!write_png(path, play_button_icon(size).data(), size, size)) return said_unwritten(path);
  }
  return true;
}

bool write_windows_icon(const std::string& outdir) {
  std::vector<IconImage> images;
  for (const int size : windows_sizes) images.push_back({size, play_button_icon(size)});
  const std::string path = outdir + "/volmira.ico";
  return write_file_parts(path, {encode_icon(images)}) || said_unwritten(path);
}

}  // namespace
}  // namespace volmira

int main(int argc, char** argv) {
  using namespace volmira;
  const std::vector<std::string> args = volmira::program_arguments(argc, argv);
  if (const auto status = answer_positional_only(args, program, 1, 1)) return *status;
  return write_theme_icons(args[0]) && write_windows_icon(args[0]) ? 0 : 1;
}
