// volmira-compose OUTDIR [SONGDIR]: compiles every SONGDIR/<id>.song into
// OUTDIR/<id>.bin (see FORMAT.md beside this file).
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

#include "app/program_options.h"
#include "platform/program_arguments.h"
#include "platform/utf8_path.h"
#include "tools/composer/song_error.h"
#include "tools/composer/song_parser.h"
#include "tools/composer/song_renderer.h"
#include "tools/composer/tune_writer.h"

namespace fs = std::filesystem;
using namespace volmira::composer;

namespace {

constexpr volmira::ProgramText program = {
    "volmira-compose",
    "usage: volmira-compose OUTDIR [SONGDIR]\n"
    "Compiles every SONGDIR/<id>.song (by default the disk's own songs) into the disk's\n"
    "tune format as OUTDIR/<id>.bin, and says how long each came out.\n"
    "\n"
    "  --help     show this text\n"
    "  --version  show the version\n"};

std::string read_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Points out tracks whose length does not divide their step's: usually a miscounted row.
void report_uneven_tracks(const Song& song, const fs::path& source) {
  for (const Step& step : song.order) {
    for (int c = 0; c < channel_count; ++c) {
      for (const int track : {step.track[c], step.overlay[c]}) {
        if (track < 0) continue;
        const Track& t = song.tracks[static_cast<size_t>(track)];
        if (step.rows % static_cast<int>(t.rows.size()) != 0) {
          std::cerr << volmira::utf8_of_path(source.filename()) << ": note: line " << step.line
                    << ": track " << t.name << " has " << t.rows.size() << " rows in a step of "
                    << step.rows << "\n";
        }
      }
    }
  }
}

// Compiles one song; reports and returns false on a fault.
bool compile(const fs::path& source, const fs::path& out_dir) {
  try {
    const Song song = parse_song(read_text(source));
    if (std::to_string(song.id) != volmira::utf8_of_path(source.stem())) {
      throw SongError(0, "song " + std::to_string(song.id) + " in a file named " +
                             volmira::utf8_of_path(source.filename()));
    }
    report_uneven_tracks(song, source);
    const Rendering rendering = render_song(song);
    const std::vector<uint8_t> bytes = tune_asset_bytes(song, rendering.frames);
    std::ofstream out(out_dir / source.filename().replace_extension(".bin"), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    std::cout << volmira::utf8_of_path(source.filename()) << ": " << rendering.written_frames
              << " frames written, " << song.frames - rendering.written_frames << " of tail, "
              << song.frames << " in all, " << bytes.size() << " bytes\n";
    return static_cast<bool>(out);
  } catch (const SongError& error) {
    std::cerr << volmira::utf8_of_path(source) << ": " << error.what() << "\n";
    return false;
  }
}

// A folder it cannot make or read: said with the reason, and status 1.
int cannot(const fs::path& dir, const char* verb, const std::error_code& error) {
  std::cerr << program.name << ": cannot " << verb << " " << volmira::utf8_of_path(dir) << ": "
            << error.message() << "\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args = volmira::program_arguments(argc, argv);
  if (const auto status = volmira::answer_positional_only(args, program, 1, 2)) return *status;
  const fs::path out_dir = volmira::path_of_utf8(args[0]);
  const fs::path song_dir =
      args.size() > 1 ? volmira::path_of_utf8(args[1]) : fs::path(VOLMIRA_SONG_DIR);
  std::error_code error;
  fs::create_directories(out_dir, error);
  if (error) return cannot(out_dir, "make", error);
  std::vector<fs::path> sources;
  for (fs::directory_iterator entry(song_dir, error), end; !error && entry != end;
       entry.increment(error)) {
    if (entry->path().extension() == ".song") sources.push_back(entry->path());
  }
  if (error) return cannot(song_dir, "read", error);
  std::sort(sources.begin(), sources.end());
  bool all_compiled = true;
  for (const fs::path& source : sources) all_compiled &= compile(source, out_dir);
  return all_compiled ? 0 : 1;
}
