// make_buttons OUTDIR: writes the button strips, 170.bin (normal look, stereo lit) and
// 171.bin (pressed look, mono dark).
#include <cstdio>

#include "assets/catalogue.h"
#include "tools/art/asset_output.h"
#include "tools/art/button_art.h"

int main(int argc, char** argv) {
  using namespace volmira;
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_buttons OUTDIR\n");
    return 1;
  }
  const bool written =
      write_asset(argv[1], normal_strip_asset, strip_asset_bytes(draw_strip(ButtonLook::normal))) &&
      write_asset(argv[1], pressed_strip_asset, strip_asset_bytes(draw_strip(ButtonLook::pressed)));
  return written ? 0 : 1;
}
