#include "app/music_disk.h"

#include "app/application.h"
#include "app/show_now_playing.h"
#include "app/tune_collection.h"
#include "show/visual_show.h"

namespace volmira {

void open_disk_window(Application& application) {
  application.create_window(disk_window_name, 286, 236);
}

void follow_drops(Application& application, TuneCollection& tunes) {
  application.files_dropped = [&tunes](const std::vector<std::string>& paths) {
    tunes.drop(paths);
  };
}

int run_music_disk(Platform& platform, const std::vector<std::string>& files) {
  // Files are listed and read off the main thread: the show never waits on one. The
  // files of other launches are taken from the first, before the window opens.
  auto* tunes = new TuneCollection(TuneReading::own_thread, "volmira");
  const bool files_given = tunes->start_with(files, platform.launch_order());
  platform.take_hand_overs(*tunes);
  auto* application = new Application(platform);
  open_disk_window(*application);
  auto* show = new VisualShow(*application, platform.sound(), tunes, files_given);
  application->follow_player(show->player->stopped);
  follow_drops(*application, *tunes);
  application->add_part(*show);
  platform.follow_now_playing(*new ShowNowPlaying(*show));
  application->run_message_loop();
  return 0;
}

}  // namespace volmira
