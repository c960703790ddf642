#include "tools/tunes/tune_playback.h"

#include <cstdio>
#include <memory>

#include "platform/headless/headless_sound_device.h"
#include "tools/files/file_bytes.h"

#include "player/tune_format.h"

namespace volmira {

namespace {

std::vector<uint8_t> play_loaded_tune(MusicPlayer& player, HeadlessSoundDevice& device,
                                      std::optional<uint64_t> frames) {
  while (!player.finished && (!frames || player.frame_index < *frames)) player.play_frame();
  // Frames faster than 50 Hz share a buffer: the last one may still be filling.
  player.queue_slot();
  return device.take_recording();
}

}  // namespace

std::vector<uint8_t> render_tune(const uint8_t* tune, const RenderSettings& settings,
                                 const std::vector<uint8_t>* history) {
  HeadlessSoundDevice device;
  auto player = std::make_unique<MusicPlayer>(device);
  if (settings.mono) player->use_mono();
  if (history) {
    player->load_tune_data(history->data());
    play_loaded_tune(*player, device, std::nullopt);
  }
  player->load_tune_data(tune);
  return play_loaded_tune(*player, device, settings.frames);
}

std::vector<uint8_t> render_tune(ChipTune& tune, const RenderSettings& settings) {
  std::vector<uint8_t> sound;
  stream_tune(tune, settings, [&sound](const uint8_t* bytes, size_t size) {
    sound.insert(sound.end(), bytes, bytes + size);
  });
  return sound;
}

void stream_tune(ChipTune& tune, const RenderSettings& settings,
                 const std::function<void(const uint8_t*, size_t)>& sink) {
  HeadlessSoundDevice device;
  device.sink = sink;
  auto player = std::make_unique<MusicPlayer>(device);
  if (settings.mono) player->use_mono();
  player->load_chip_tune(tune);
  play_loaded_tune(*player, device, settings.frames);
}

std::optional<std::string> read_disk_tune_file(const std::string& path,
                                               std::vector<uint8_t>& bytes) {
  if (auto problem = read_file_bytes(path, bytes)) return problem;
  if (const char* problem = tune_format_problem(bytes.data(), bytes.size())) {
    return path + " is not a tune: " + problem;
  }
  return std::nullopt;
}

std::vector<uint8_t> tune_of_registers(const std::vector<RegisterValues>& frames) {
  TuneRecording recording;
  recording.frame_count = static_cast<uint32_t>(frames.size());
  recording.planes.resize(tune_register_planes * frames.size());
  for (size_t frame = 0; frame < frames.size(); ++frame) {
    for (size_t reg = 0; reg < tune_register_planes; ++reg) {
      recording.value(reg, frame) = frames[frame][reg];
    }
  }
  return tune_bytes_of(recording);
}

}  // namespace volmira
