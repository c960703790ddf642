/*
 * Wires the window, the show, its player and the file drops together, then hands control to the
 * message loop until it ends.
 */
#include "app/music_disk.h"

#include "app/application.h"
#include "app/file_playlist.h"
#include "app/show_now_playing.h"
#include "show/visual_show.h"

namespace volmira {

void open_disk_window(Application& application) {
  application.create_window(disk_window_name, 286, 236);
}

void follow_drops(Application& application, VisualShow& show, const char* program) {
  // The handler holds the show by reference and `program` as a bare pointer, so both must outlive
  // it.
  application.files_dropped = [&show, program](const std::vector<std::string>& paths) {
    show.transport->offer_tune_list(reported_file_playlist(paths, program));
  };
}

int run_music_disk(Platform& platform, const std::vector<std::string>& files) {
  auto* application = new Application(platform);
  open_disk_window(*application);
  auto* show =
      new VisualShow(*application, platform.sound(), reported_file_playlist(files, "volmira"));
  // The application keeps the flag's address, which stays valid because the show is never deleted.
  application->follow_player(show->player->stopped);
  follow_drops(*application, *show, "volmira");
  application->add_part(*show);
  platform.follow_now_playing(*new ShowNowPlaying(*show));
  application->run_message_loop();
  return 0;
}

}  // namespace volmira
