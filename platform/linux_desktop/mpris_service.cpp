#include "platform/linux_desktop/mpris_service.h"

#include <fcntl.h>
#include <poll.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/linux_desktop/mpris_file_uri.h"
#include "platform/platform.h"

namespace volmira {
namespace {

constexpr char no_track[] = "/org/mpris/MediaPlayer2/TrackList/NoTrack";
constexpr char track_path_prefix[] = "/org/volmira/Volmira/tune/";
constexpr char art_url[] = "file://" VOLMIRA_ICON_FILE;

// The player's methods, by the media key that gives the transport their command.
// The disk has no pause: Pause stops, and Play starts a stopped tune again from its
// beginning.
struct KeyMethod {
  const char* member;
  uint32_t key;
};
constexpr KeyMethod key_methods[] = {
    {"Next", key_media_next},  {"Previous", key_media_previous}, {"Stop", key_media_stop},
    {"Pause", key_media_stop}, {"PlayPause", key_media_play},    {"Play", key_play},
};

int64_t monotonic_us() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The bus's side, used by its thread alone once that has started.
struct Bus {
  sd_bus* bus = nullptr;
  MediaRemote* remote = nullptr;
  int news = -1;  // the pipe's reading end, non-blocking
  NowPlaying shown;
  int64_t shown_at_us = 0;  // when the news shown came

  void run();
  void take_news();
  int64_t position_us() const;
};

Bus& bus_of(void* userdata) {
  return *static_cast<Bus*>(userdata);
}

int answer(sd_bus_message* call) {
  return sd_bus_reply_method_return(call, "");
}

int raise_method(sd_bus_message* call, void* userdata, sd_bus_error*) {
  bus_of(userdata).remote->raise_window();
  return answer(call);
}

// Answered before the key is pressed: the program may end before this thread
// would get to the answer, which the caller then never has.
int quit_method(sd_bus_message* call, void* userdata, sd_bus_error*) {
  const int answered = answer(call);
  bus_of(userdata).remote->press_key(key_escape);
  return answered;
}

int key_method(sd_bus_message* call, void* userdata, sd_bus_error*) {
  const char* member = sd_bus_message_get_member(call);
  for (const KeyMethod& method : key_methods) {
    if (std::strcmp(method.member, member) == 0) bus_of(userdata).remote->press_key(method.key);
  }
  return answer(call);
}

constexpr int64_t microseconds_per_ms = 1000;
// How often the bus's thread hears of a tune that only plays on.
constexpr int64_t position_news_us = 250000;

int seek_method(sd_bus_message* call, void* userdata, sd_bus_error*) {
  int64_t offset_us = 0;
  const int r = sd_bus_message_read(call, "x", &offset_us);
  if (r < 0) return r;
  bus_of(userdata).remote->seek(seek_by, offset_us / microseconds_per_ms);
  return answer(call);
}

std::string track_of(const NowPlaying& tune) {
  return track_path_prefix + std::to_string(tune.entry);
}

// As the interface asks: for the tune playing only, and within its length.
int set_position_method(sd_bus_message* call, void* userdata, sd_bus_error*) {
  const char* track = nullptr;
  int64_t position_us = 0;
  const int r = sd_bus_message_read(call, "ox", &track, &position_us);
  if (r < 0) return r;
  const Bus& side = bus_of(userdata);
  const bool within = position_us >= 0 && position_us <= side.shown.microseconds(side.shown.frames);
  if (side.shown.entry >= 0 && track_of(side.shown) == track && within) {
    side.remote->seek(seek_to, position_us / microseconds_per_ms);
  }
  return answer(call);
}

// The process that called: launches are started in the order of their ids.
uint64_t caller_launch(sd_bus_message* call) {
  sd_bus_creds* creds = nullptr;
  pid_t pid = 0;
  if (sd_bus_query_sender_creds(call, SD_BUS_CREDS_PID, &creds) >= 0) {
    sd_bus_creds_get_pid(creds, &pid);
  }
  sd_bus_creds_unref(creds);
  return static_cast<uint64_t>(pid);
}

// Files that cannot play are refused with their messages, a line each.
int refuse_files(const HandOverAnswer& answer, sd_bus_error* error) {
  std::string text;
  for (const std::string& message : answer.messages) text += (text.empty() ? "" : "\n") + message;
  return sd_bus_error_set(error, mpris::not_playable_error, text.c_str());
}

// A local file's URI plays that file as the files of a second launch do; the disk
// reads no other.
int open_uri_method(sd_bus_message* call, void* userdata, sd_bus_error* error) {
  const char* uri = nullptr;
  const int r = sd_bus_message_read(call, "s", &uri);
  if (r < 0) return r;
  std::optional<std::string> path = local_file_path(uri);
  if (!path) return sd_bus_error_set(error, SD_BUS_ERROR_NOT_SUPPORTED, "Only local files open");
  const HandOverAnswer opened =
      bus_of(userdata).remote->open_files({std::move(*path)}, caller_launch(call));
  return opened.playable ? answer(call) : refuse_files(opened, error);
}

int read_paths(sd_bus_message* call, std::vector<std::string>& paths) {
  int r = sd_bus_message_enter_container(call, 'a', "s");
  const char* path = nullptr;
  while (r >= 0 && (r = sd_bus_message_read(call, "s", &path)) > 0) paths.emplace_back(path);
  return r < 0 ? r : sd_bus_message_exit_container(call);
}

// A second launch's files: played in the window brought to the front, answered with
// the messages about those that cannot play. Without files it is a raise.
int open_files_method(sd_bus_message* call, void* userdata, sd_bus_error* error) {
  std::vector<std::string> paths;
  int r = read_paths(call, paths);
  if (r < 0) return r;
  MediaRemote& remote = *bus_of(userdata).remote;
  HandOverAnswer opened{true, {}};
  if (!paths.empty()) opened = remote.open_files(paths, caller_launch(call));
  if (!opened.playable) return refuse_files(opened, error);
  remote.raise_window();
  sd_bus_message* reply = nullptr;
  r = sd_bus_message_new_method_return(call, &reply);
  if (r >= 0) r = sd_bus_message_open_container(reply, 'a', "s");
  for (const std::string& message : opened.messages) {
    if (r >= 0) r = sd_bus_message_append(reply, "s", message.c_str());
  }
  if (r >= 0) r = sd_bus_message_close_container(reply);
  if (r >= 0) r = sd_bus_send(nullptr, reply, nullptr);
  sd_bus_message_unref(reply);
  return r;
}

// The value types of the properties that never change.
constexpr char boolean[] = "b";
constexpr char real[] = "d";
constexpr char text[] = "s";
constexpr char texts[] = "as";
constexpr char identity[] = "Volmira";
constexpr char desktop_entry[] = VOLMIRA_DESKTOP_ENTRY;

template <const char* type, auto... value>
int fixed_property(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*,
                   sd_bus_error*) {
  return sd_bus_message_append(reply, type, value...);
}
constexpr auto yes = fixed_property<boolean, 1>;
constexpr auto no = fixed_property<boolean, 0>;
constexpr auto unit = fixed_property<real, 1.0>;
constexpr char file_scheme[] = "file";
constexpr auto file_only = fixed_property<texts, 1, file_scheme>;

// The tune files' types, as the package's MIME file names them.
const char* const mime_types[] = {"audio/x-ym",           "audio/x-psg", "audio/x-vtx",
                                  "audio/x-ay",           "audio/x-pt3", "audio/x-stc",
                                  "audio/x-volmira-tune", nullptr};

int mime_types_property(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply,
                        void*, sd_bus_error*) {
  return sd_bus_message_append_strv(reply, const_cast<char**>(mime_types));
}

int status_property(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply,
                    void* userdata, sd_bus_error*) {
  return sd_bus_message_append(reply, "s", bus_of(userdata).shown.playing ? "Playing" : "Stopped");
}

int position_property(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply,
                      void* userdata, sd_bus_error*) {
  return sd_bus_message_append(reply, "x", bus_of(userdata).position_us());
}

// One entry of the metadata dictionary: a key and a variant of one value, given as
// sd_bus_message_append takes it for `type`.
template <typename... Value>
int append_entry(sd_bus_message* reply, const char* key, const char* type, Value... value) {
  int r = sd_bus_message_open_container(reply, 'e', "sv");
  if (r >= 0) r = sd_bus_message_append(reply, "s", key);
  if (r >= 0) r = sd_bus_message_open_container(reply, 'v', type);
  if (r >= 0) r = sd_bus_message_append(reply, type, value...);
  if (r >= 0) r = sd_bus_message_close_container(reply);
  if (r >= 0) r = sd_bus_message_close_container(reply);
  return r;
}

int append_tune(sd_bus_message* reply, const NowPlaying& tune) {
  const std::string track = track_of(tune);
  const int64_t length = tune.microseconds(tune.frames);
  int r = append_entry(reply, "mpris:trackid", "o", track.c_str());
  if (r >= 0) r = append_entry(reply, "mpris:length", "x", length);
  if (r >= 0) r = append_entry(reply, "xesam:title", "s", tune.title);
  if (r >= 0 && tune.artist[0] != '\0')
    r = append_entry(reply, "xesam:artist", "as", 1, tune.artist);
  if (r >= 0 && tune.album[0] != '\0') r = append_entry(reply, "xesam:album", "s", tune.album);
  if (r >= 0) r = append_entry(reply, "mpris:artUrl", "s", art_url);
  return r;
}

int metadata_property(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply,
                      void* userdata, sd_bus_error*) {
  const NowPlaying& tune = bus_of(userdata).shown;
  int r = sd_bus_message_open_container(reply, 'a', "{sv}");
  if (r < 0) return r;
  r = tune.entry < 0 ? append_entry(reply, "mpris:trackid", "o", no_track)
                     : append_tune(reply, tune);
  return r < 0 ? r : sd_bus_message_close_container(reply);
}

constexpr uint64_t constant = SD_BUS_VTABLE_PROPERTY_CONST;
constexpr uint64_t changing = SD_BUS_VTABLE_PROPERTY_EMITS_CHANGE;
constexpr uint64_t open_to_all = SD_BUS_VTABLE_UNPRIVILEGED;

const sd_bus_vtable root_vtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("Raise", "", "", raise_method, open_to_all),
    SD_BUS_METHOD("Quit", "", "", quit_method, open_to_all),
    SD_BUS_PROPERTY("CanQuit", "b", yes, 0, constant),
    SD_BUS_PROPERTY("CanRaise", "b", yes, 0, constant),
    SD_BUS_PROPERTY("HasTrackList", "b", no, 0, constant),
    SD_BUS_PROPERTY("Identity", "s", (fixed_property<text, identity>), 0, constant),
    SD_BUS_PROPERTY("DesktopEntry", "s", (fixed_property<text, desktop_entry>), 0, constant),
    SD_BUS_PROPERTY("SupportedUriSchemes", "as", file_only, 0, constant),
    SD_BUS_PROPERTY("SupportedMimeTypes", "as", mime_types_property, 0, constant),
    SD_BUS_VTABLE_END,
};

const sd_bus_vtable disk_vtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD(mpris::open_files_member, "as", "as", open_files_method, open_to_all),
    SD_BUS_VTABLE_END,
};

const sd_bus_vtable player_vtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("Next", "", "", key_method, open_to_all),
    SD_BUS_METHOD("Previous", "", "", key_method, open_to_all),
    SD_BUS_METHOD("Pause", "", "", key_method, open_to_all),
    SD_BUS_METHOD("PlayPause", "", "", key_method, open_to_all),
    SD_BUS_METHOD("Stop", "", "", key_method, open_to_all),
    SD_BUS_METHOD("Play", "", "", key_method, open_to_all),
    SD_BUS_METHOD("Seek", "x", "", seek_method, open_to_all),
    SD_BUS_METHOD("SetPosition", "ox", "", set_position_method, open_to_all),
    SD_BUS_METHOD("OpenUri", "s", "", open_uri_method, open_to_all),
    SD_BUS_SIGNAL("Seeked", "x", 0),
    SD_BUS_PROPERTY("PlaybackStatus", "s", status_property, 0, changing),
    SD_BUS_PROPERTY("Metadata", "a{sv}", metadata_property, 0, changing),
    SD_BUS_PROPERTY("Position", "x", position_property, 0, 0),
    SD_BUS_PROPERTY("Rate", "d", unit, 0, constant),
    SD_BUS_PROPERTY("MinimumRate", "d", unit, 0, constant),
    SD_BUS_PROPERTY("MaximumRate", "d", unit, 0, constant),
    SD_BUS_PROPERTY("Volume", "d", unit, 0, constant),
    SD_BUS_PROPERTY("CanGoNext", "b", yes, 0, constant),
    SD_BUS_PROPERTY("CanGoPrevious", "b", yes, 0, constant),
    SD_BUS_PROPERTY("CanPlay", "b", yes, 0, constant),
    // Pause is offered, and stops: the disk has no pause.
    SD_BUS_PROPERTY("CanPause", "b", yes, 0, constant),
    SD_BUS_PROPERTY("CanSeek", "b", yes, 0, constant),
    SD_BUS_PROPERTY("CanControl", "b", yes, 0, constant),
    SD_BUS_VTABLE_END,
};

// The player's own count of the frames it had played at the last news, and the
// time since; 0 while stopped.
int64_t Bus::position_us() const {
  if (!shown.playing) return 0;
  return std::min(shown.microseconds(shown.position) + monotonic_us() - shown_at_us,
                  shown.microseconds(shown.frames));
}

// Takes every record the main thread sent; the last one is what plays now.
void Bus::take_news() {
  NowPlaying latest = shown;
  NowPlaying record;
  while (read(news, &record, sizeof record) == static_cast<ssize_t>(sizeof record)) latest = record;
  const bool tune_changed = !latest.same_tune(shown);
  const bool status_changed = latest.playing != shown.playing;
  const bool sought = latest.seeks != shown.seeks;
  shown = latest;
  shown_at_us = monotonic_us();
  if (sought)
    sd_bus_emit_signal(bus, mpris::object_path, mpris::player_interface, "Seeked", "x",
                       position_us());
  std::vector<char*> changed;
  if (status_changed) changed.push_back(const_cast<char*>("PlaybackStatus"));
  if (tune_changed) changed.push_back(const_cast<char*>("Metadata"));
  if (changed.empty()) return;
  changed.push_back(nullptr);
  sd_bus_emit_properties_changed_strv(bus, mpris::object_path, mpris::player_interface,
                                      changed.data());
}

// Milliseconds until the bus wants processing again, -1 for no limit.
int poll_timeout_ms(sd_bus* bus) {
  uint64_t due_us = 0;
  if (sd_bus_get_timeout(bus, &due_us) < 0 || due_us == UINT64_MAX) return -1;
  const int64_t left_us = static_cast<int64_t>(due_us) - monotonic_us();
  return left_us <= 0 ? 0 : static_cast<int>((left_us + 999) / 1000);
}

// Answers the bus until it goes away; the main thread's news then goes unread.
void Bus::run() {
  for (;;) {
    int processed;
    while ((processed = sd_bus_process(bus, nullptr)) > 0) {
    }
    if (processed < 0) return;
    pollfd watched[2] = {{sd_bus_get_fd(bus), static_cast<short>(sd_bus_get_events(bus)), 0},
                         {news, POLLIN, 0}};
    if (poll(watched, 2, poll_timeout_ms(bus)) < 0) continue;
    if (watched[1].revents & POLLIN) take_news();
  }
}

// Every call finds the objects that answer it: they are published before any name.
bool publish(Bus& side) {
  return sd_bus_add_object_vtable(side.bus, nullptr, mpris::object_path, mpris::root_interface,
                                  root_vtable, &side) >= 0 &&
         sd_bus_add_object_vtable(side.bus, nullptr, mpris::object_path, mpris::player_interface,
                                  player_vtable, &side) >= 0 &&
         sd_bus_add_object_vtable(side.bus, nullptr, mpris::object_path, mpris::disk_interface,
                                  disk_vtable, &side) >= 0;
}

}  // namespace

MprisService* MprisService::start(MediaRemote& remote) {
  sd_bus* bus = nullptr;
  if (sd_bus_open_user(&bus) < 0) return nullptr;
  int ends[2];
  if (pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0) {
    sd_bus_unref(bus);
    return nullptr;
  }
  auto* side = new Bus;
  side->bus = bus;
  side->remote = &remote;
  side->news = ends[0];
  if (!publish(*side)) {
    sd_bus_unref(bus);
    close(ends[0]);
    close(ends[1]);
    delete side;
    return nullptr;
  }
  // Calls that come before the thread answers wait on the bus until it does.
  const bool holds_disk_name = sd_bus_request_name(bus, mpris::bus_name, 0) >= 0;
  return new MprisService(side, ends[1], holds_disk_name);
}

bool MprisService::take_instance_name() {
  const std::string instance =
      std::string(mpris::bus_name) + ".instance" + std::to_string(getpid());
  return sd_bus_request_name(static_cast<Bus*>(bus_)->bus, instance.c_str(), 0) >= 0;
}

void MprisService::answer_calls() {
  auto* side = static_cast<Bus*>(bus_);
  std::thread([side] { side->run(); }).detach();
}

// A record is smaller than the pipe's atomic write, so the bus's thread reads
// whole ones only. Should the pipe be full, the news is sent at a later turn.
void MprisService::follow(const NowPlayingSource& source) {
  source.read(reading_);
  if (reading_ == sent_) return;
  const bool plays_on = reading_.playing && sent_.playing && reading_.seeks == sent_.seeks &&
                        reading_.same_tune(sent_);
  const int64_t now_us = monotonic_us();
  if (plays_on && now_us - sent_at_us_ < position_news_us) return;
  if (write(news_pipe_, &reading_, sizeof reading_) == static_cast<ssize_t>(sizeof reading_)) {
    sent_ = reading_;
    sent_at_us_ = now_us;
  }
}

}  // namespace volmira
