// volmira-render: plays one tune offline through a fresh music player, as the
// music disk would, and writes every buffer it submits to a WAVE file.
//
//   volmira-render --tune ID --out FILE.wav [--mono] [--frames N]
//   volmira-render --file TUNE --out FILE.wav [--mono] [--frames N]

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "assets/asset_lookup.h"
#include "assets/catalogue.h"
#include "platform/headless_sound_device.h"
#include "player/tune_format.h"
#include "sound/music_player.h"
#include "tools/render_options.h"
#include "tools/tune_playback.h"
#include "tools/version_option.h"
#include "tools/wav_file.h"

namespace volmira {
namespace {

constexpr int bad_input_status = 2;

[[noreturn]] void reject(const std::string& problem) {
  std::fprintf(stderr, "volmira-render: %s\n", problem.c_str());
  std::exit(bad_input_status);
}

bool is_embedded_tune(uint32_t id) {
  if (id > UINT16_MAX) return false;
  const CatalogueEntry* entry = find_catalogue_entry(static_cast<uint16_t>(id));
  const AssetView asset = find_asset(static_cast<uint16_t>(id));
  return entry && entry->kind == AssetKind::tune && !asset.empty() &&
         !tune_format_problem(asset.data, asset.size);
}

// Plays until the tune is finished or `frames` buffers are out; returns them back to back.
std::vector<uint8_t> render(const RenderOptions& request, const std::vector<uint8_t>& tune_file) {
  HeadlessSoundDevice device;
  auto player = std::make_unique<MusicPlayer>(device);
  if (request.mono) player->use_mono();
  if (request.tune_id) {
    player->load_tune(*request.tune_id);
  } else {
    player->load_tune_data(tune_file.data());
  }
  return play_loaded_tune(*player, device, request.frames);
}

int run(int argc, char** argv) {
  std::string error;
  const auto options = parse_render_options(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) reject(error);
  const RenderOptions& request = *options;
  std::vector<uint8_t> tune_file;
  if (request.tune_id) {
    if (!is_embedded_tune(*request.tune_id)) {
      reject("unknown tune id " + std::to_string(*request.tune_id));
    }
  } else {
    if (const auto problem = read_tune_file(request.tune_file, tune_file)) reject(*problem);
  }
  const std::vector<uint8_t> sound = render(request, tune_file);
  if (!write_wav_file(request.out, sound.data(), sound.size())) {
    std::fprintf(stderr, "volmira-render: cannot write %s\n", request.out.c_str());
    return 1;
  }
  return 0;
}

}  // namespace
}  // namespace volmira

int main(int argc, char** argv) {
  if (volmira::print_version_if_asked(argc, argv, "volmira-render")) return 0;
  return volmira::run(argc, argv);
}
