#pragma once

#include "app/program_options.h"

namespace volmira {

// How platform_floor answers, alike on the desktop and on Windows.
constexpr ProgramText platform_floor_program = {
    "platform_floor",
    "usage: platform_floor [--help] [--version]\n"
    "Opens the disk's window and sound device and runs them with none of the disk's\n"
    "work (paints of a changing picture, the show's waits, silence) until it is closed\n"
    "or ended: the floor under the program's own cost, measured beside it by the\n"
    "bench scripts.\n"
    "\n"
    "  --help     show this text\n"
    "  --version  show the version\n"};

}  // namespace volmira
