// make_buttons OUTDIR: writes the button strips, 170.bin (normal look, stereo lit) and
// 171.bin (pressed look, mono dark).
#include <string>
#include <vector>

#include "app/program_options.h"
#include "assets/catalogue.h"
#include "platform/program_arguments.h"
#include "tools/art/asset_output.h"
#include "tools/art/button_art.h"

namespace {

constexpr volmira::ProgramText program = {
    "make_buttons",
    "usage: make_buttons OUTDIR\n"
    "Draws the button strips as OUTDIR/170.bin (normal look, stereo lit) and\n"
    "OUTDIR/171.bin (pressed look, mono dark).\n"
    "\n"
    "  --help     show this text\n"
    "  --version  show the version\n"};

}  // namespace

int main(int argc, char** argv) {
  using namespace volmira;
  const std::vector<std::string> args = volmira::program_arguments(argc, argv);
  if (const auto status = answer_positional_only(args, program, 1, 1)) return *status;
  const bool written =
      write_asset(args[0], normal_strip_asset, strip_asset_bytes(draw_strip(ButtonLook::normal))) &&
      write_asset(args[0], pressed_strip_asset, strip_asset_bytes(draw_strip(ButtonLook::pressed)));
  return written ? 0 : 1;
}
