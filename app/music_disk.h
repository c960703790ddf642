#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

namespace volmira {

class Application;
class TuneCollection;

// The disk window's title and class name.
inline constexpr char disk_window_name[] = "Volmira by KVR";

// Opens the disk's window, "Volmira by KVR" at 286 × 236: the first step of every
// start-up, the desktop's, the page's and the scripted runs' alike.
void open_disk_window(Application& application);

// Files dropped on the window go to the collection, which lists them for the show's
// transport.
void follow_drops(Application& application, TuneCollection& tunes);

// The start-up of the music disk on a desktop platform: the window, the show with
// its player and audio thread, then the message loop until the user quits.
// Returns the process's exit status. Everything it creates lives until the process
// ends: the audio thread plays through the show's player to the very end. Given
// tune files or folders, the disk plays those instead of its own tunes.
int run_music_disk(Platform& platform, const std::vector<std::string>& files = {});

}  // namespace volmira
