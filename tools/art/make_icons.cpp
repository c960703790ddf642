// make_icons OUTDIR: writes the desktop icons OUTDIR/volmira-N.png for the icon theme
// sizes N = 16, 32, 48, 64, 128 and 256: the disk's own play button (image 1 of the
// normal button strip, as embedded), every pixel an N/16 × N/16 block, as the
// window shows it enlarged.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "assets/asset_lookup.h"
#include "assets/button_strip.h"
#include "assets/catalogue.h"
#include "tools/files/png_file.h"

namespace volmira {
namespace {

constexpr int icon_sizes[] = {16, 32, 48, 64, 128, 256};

std::vector<uint32_t> play_button_icon(int size) {
  const uint8_t* strip = find_asset(normal_strip_asset).data;
  const int block = size / button_size;
  std::vector<uint32_t> pixels(static_cast<size_t>(size) * size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const uint8_t* rgb = strip + strip_byte_offset(play_image, x / block, y / block);
      pixels[static_cast<size_t>(y) * size + x] =
          uint32_t{rgb[0]} << 16 | uint32_t{rgb[1]} << 8 | rgb[2];
    }
  }
  return pixels;
}

}  // namespace
}  // namespace volmira

int main(int argc, char** argv) {
  using namespace volmira;
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_icons OUTDIR\n");
    return 1;
  }
  for (const int size : icon_sizes) {
    const std::string path = std::string(argv[1]) + "/volmira-" + std::to_string(size) + ".png";
    if (!write_png(path, play_button_icon(size).data(), size, size)) {
      std::fprintf(stderr, "make_icons: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
