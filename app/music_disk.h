#pragma once

#include "platform/platform.h"

namespace volmira {

// The start-up of the music disk on a desktop platform: the window, the show with
// its player and audio thread, then the message loop until the user quits.
// Returns the process's exit status. Everything it creates lives until the process
// ends: the audio thread plays through the show's player to the very end.
int run_music_disk(Platform& platform);

}  // namespace volmira
