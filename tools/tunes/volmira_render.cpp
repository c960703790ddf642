// volmira-render: plays a tune offline through a fresh music player, as the
// music disk would, and writes every buffer it submits to a WAVE file; or writes
// the tune's registers as a YM6 or PSG file for other players.
//
//   volmira-render --tune ID --out FILE [--format wav|ym|psg] [--mono] [--frames N]
//   volmira-render --file TUNE --out FILE [--format wav|ym|psg] [--mono] [--frames N]
//   volmira-render --all DIR [--format wav|ym|psg] [--mono] [--frames N]
//
// --file reads the disk's own tune format, YM files of every version (plain or
// LHA-packed), PSG, VTX, PT3 and STC modules and AY files, and plays it at the
// chip clock and frame rate it was written for.
// --all writes every tune of the disk as DIR/NN-title.EXT in playlist order.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/program_options.h"
#include "assets/asset_lookup.h"
#include "assets/catalogue.h"
#include "platform/headless/headless_sound_device.h"
#include "platform/program_arguments.h"
#include "platform/utf8_path.h"
#include "player/chip_tune_recording.h"
#include "player/import/tune_file.h"
#include "player/psg_tune.h"
#include "player/recorded_tune.h"
#include "player/tune_format.h"
#include "player/ym_tune.h"
#include "show/playlist.h"
#include "sound/music_player.h"
#include "tools/files/file_bytes.h"
#include "tools/files/wav_file.h"
#include "tools/tunes/render_options.h"
#include "tools/tunes/tune_playback.h"

namespace volmira {
namespace {

constexpr int write_failure_status = 1;
constexpr char disk_name[] = "Volmira";

constexpr ProgramText program = {
    "volmira-render",
    "usage: volmira-render --tune ID --out FILE [--format wav|ym|psg] [--mono] [--frames N]\n"
    "       volmira-render --file TUNE --out FILE [--format wav|ym|psg] [--mono] [--frames N]\n"
    "       volmira-render --all DIR [--format wav|ym|psg] [--mono] [--frames N]\n"
    "Plays a tune offline as the music disk does and writes what it played as a WAVE\n"
    "file, or writes the tune's registers as a YM6 or PSG file for other players.\n"
    "\n"
    "  --tune ID      an embedded tune, by its asset id: 101 to 104, 111 to 127 or\n"
    "                 129 to 133 (the disk plays 114 first)\n"
    "  --file TUNE    a tune file: the disk's own format, YM2 to YM6 (plain or LHA-packed), PSG,\n"
    "                 VTX, a PT3 or STC module, an AY file (its first song)\n"
    "  --all DIR      every tune of the disk, as DIR/NN-title.EXT in playlist order\n"
    "  --out FILE     the file to write\n"
    "  --format F     wav (the default), ym or psg\n"
    "  --mono         the disk's mono mix (wav only)\n"
    "  --frames N     at most N tune frames\n"
    "  --help         show this text\n"
    "  --version      show the version\n"};

// A tune's recording, and where it stands in the disk's playlist. A tune that runs
// code as it plays (an AY file's song) is played itself, and its recording is
// what it leaves in the registers frame by frame, for export.
struct Tune {
  TuneRecording recording;
  int playlist_position = 0;  // 1 for the first entry; 0 for a tune from elsewhere
  std::shared_ptr<ChipTune> song;
};

[[noreturn]] void reject(const std::string& problem) {
  std::exit(refuse(program, problem));
}

const char* extension(RenderFormat format) {
  switch (format) {
    case RenderFormat::ym:
      return "ym";
    case RenderFormat::psg:
      return "psg";
    case RenderFormat::wav:
      break;
  }
  return "wav";
}

bool is_embedded_tune(uint32_t id) {
  if (id > UINT16_MAX) return false;
  const CatalogueEntry* entry = find_catalogue_entry(static_cast<uint16_t>(id));
  const AssetView asset = find_asset(static_cast<uint16_t>(id));
  return entry && entry->kind == AssetKind::tune && !asset.empty() &&
         !tune_format_problem(asset.data, asset.size);
}

Tune embedded_tune(uint32_t id) {
  if (!is_embedded_tune(id)) reject("unknown tune id " + std::to_string(id));
  const AssetView asset = find_asset(static_cast<uint16_t>(id));
  Tune tune;
  tune.recording = tune_recording(asset.data);
  for (int entry = 0; entry < playlist_length; ++entry) {
    if (static_cast<uint32_t>(playlist[entry]) == id) tune.playlist_position = entry + 1;
  }
  return tune;
}

Tune tune_from_file(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (const auto problem = read_file_bytes(path, bytes)) reject(*problem);
  TuneFile file;
  if (const char* problem = read_tune_file(bytes, file)) {
    reject(path + " is not a tune: " + problem);
  }
  for (const std::string& skipped : file.skipped_songs)
    std::fprintf(stderr, "volmira-render: %s: %s\n", path.c_str(), skipped.c_str());
  if (!file.songs.empty()) {
    // An AY file plays its first song.
    std::shared_ptr<ChipTune> song = std::move(file.songs.front());
    return Tune{.recording = chip_tune_recording(*song), .song = song};
  }
  const std::string cut = cut_tune_note(file.recording);
  if (!cut.empty()) std::fprintf(stderr, "volmira-render: %s %s\n", path.c_str(), cut.c_str());
  const std::string& notice = file.recording.notice;
  if (!notice.empty())
    std::fprintf(stderr, "volmira-render: %s: %s\n", path.c_str(), notice.c_str());
  Tune tune;
  tune.recording = std::move(file.recording);
  return tune;
}

// The text without the spaces that pad it at either end.
std::string trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The tune's registers and texts as other players show them, cut to `frames`.
TuneRecording recording_for_export(const RenderOptions& request, const Tune& tune) {
  TuneRecording recording = tune.recording;
  recording.title = trimmed(recording.title);
  recording.credit = trimmed(recording.credit);
  if (request.frames && *request.frames < recording.frame_count) {
    keep_first_frames(recording, static_cast<uint32_t>(*request.frames));
  }
  return recording;
}

bool write_tune(const RenderOptions& request, const Tune& tune, const std::string& path) {
  const TuneRecording recording = recording_for_export(request, tune);
  const bool on_disk = tune.playlist_position > 0;
  switch (request.format) {
    case RenderFormat::ym:
      return write_file_parts(path, {ym_file(recording, on_disk ? disk_name : "")});
    case RenderFormat::psg:
      return write_file_parts(path, {psg_file(recording)});
    case RenderFormat::wav:
      break;
  }
  const WavTags tags{recording.title, recording.credit, on_disk ? disk_name : "",
                     on_disk ? std::to_string(tune.playlist_position) : ""};
  // An AY file's song is played itself, anything else from its recording.
  std::optional<RecordedTune> recorded;
  if (!tune.song) recorded.emplace(tune.recording);
  ChipTune& playable = tune.song ? *tune.song : *recorded;
  return write_wav_stream(path, tags, [&](const SoundSink& sink) {
    stream_tune(playable, {.frames = request.frames, .mono = request.mono}, sink);
  });
}

// A title as part of a file name: letters, digits and - . , ( ) ! ' kept, every
// other character (spaces, slashes, control codes, anything not ASCII) becomes _,
// runs of _ fold into one, and _ and . are trimmed from both ends, so the name is
// never hidden, never climbs out of its folder and is valid on every common system.
std::string file_name_form(const std::string& title) {
  std::string name;
  for (const char c : title) {
    const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      std::string_view("-.,()!'").find(c) != std::string_view::npos;
    if (kept) {
      name += c;
    } else if (name.empty() || name.back() != '_') {
      name += '_';
    }
  }
  const size_t first = name.find_first_not_of("_.");
  if (first == std::string::npos) return "tune";
  return name.substr(first, name.find_last_not_of("_.") - first + 1);
}

std::string all_file_name(int position, const Tune& tune, RenderFormat format) {
  char number[4];
  std::snprintf(number, sizeof number, "%02d", position);
  return std::string(number) + "-" + file_name_form(tune.recording.title) + "." + extension(format);
}

int write_all(const RenderOptions& request) {
  std::error_code error;
  std::filesystem::create_directories(path_of_utf8(request.all_dir), error);
  const bool on_terminal = isatty(fileno(stderr));
  for (int entry = 0; entry < playlist_length; ++entry) {
    const Tune tune = embedded_tune(static_cast<uint32_t>(playlist[entry]));
    const std::string name = all_file_name(entry + 1, tune, request.format);
    if (on_terminal) {
      std::fprintf(stderr, "\rvolmira-render: %2d/%d %-60s", entry + 1, playlist_length,
                   name.c_str());
      std::fflush(stderr);
    }
    const std::string path = utf8_of_path(path_of_utf8(request.all_dir) / path_of_utf8(name));
    if (!write_tune(request, tune, path)) {
      if (on_terminal) std::fputc('\n', stderr);
      std::fprintf(stderr, "volmira-render: cannot write %s\n", path.c_str());
      return write_failure_status;
    }
  }
  if (on_terminal) std::fputc('\n', stderr);
  return 0;
}

int run(const std::vector<std::string>& args) {
  std::string error;
  const auto options = parse_render_options(args, error);
  if (!options) reject(error);
  const RenderOptions& request = *options;
  if (!request.all_dir.empty()) return write_all(request);
  const Tune tune =
      request.tune_id ? embedded_tune(*request.tune_id) : tune_from_file(request.tune_file);
  if (!write_tune(request, tune, request.out)) {
    std::fprintf(stderr, "volmira-render: cannot write %s\n", request.out.c_str());
    return write_failure_status;
  }
  return 0;
}

}  // namespace
}  // namespace volmira

int main(int argc, char** argv) {
  const std::vector<std::string> args = volmira::program_arguments(argc, argv);
  if (const auto status = volmira::answer_common_request(args, volmira::program)) return *status;
  return volmira::run(args);
}
