#include "player/ym_tune.h"

#include <algorithm>
#include <cstring>

#include "player/byte_reader.h"
#include "player/byte_writer.h"

namespace volmira {
namespace {

constexpr size_t ym_registers = 16;
constexpr uint32_t interleaved_attribute = 1;

void put_chars(std::vector<uint8_t>& out, const char* chars) {
  out.insert(out.end(), chars, chars + std::strlen(chars));
}

// Copies the first 14 of the 16 registers of the tune's frames into its planes, from
// a file of `file_frames` frames (an interleaved file's planes are that long).
void take_frames(const uint8_t* frames, size_t file_frames, bool interleaved, TuneRecording& tune) {
  const size_t count = tune.frame_count;
  tune.planes.resize(tune_register_planes * count);
  for (size_t reg = 0; reg < tune_register_planes; ++reg) {
    for (size_t frame = 0; frame < count; ++frame) {
      tune.value(reg, frame) =
          interleaved ? frames[reg * file_frames + frame] : frames[frame * ym_registers + reg];
    }
  }
}

}  // namespace

bool looks_like_ym(const uint8_t* data, size_t size) {
  return size >= 4 && data[0] == 'Y' && data[1] == 'M';
}

std::vector<uint8_t> ym6_file(const TuneRecording& recording, const std::string& comment) {
  std::vector<uint8_t> out;
  put_chars(out, "YM6!LeOnArD!");
  put_u32_big(out, recording.frame_count);
  put_u32_big(out, interleaved_attribute);
  put_u16_big(out, 0);  // no digidrums
  put_u32_big(out, recording.setup.clock_hz);
  put_u16_big(out, recording.setup.rate.frames);
  put_u32_big(out, recording.loop_frame);
  put_u16_big(out, 0);  // no extra data
  put_text(out, recording.title);
  put_text(out, recording.credit);
  put_text(out, comment);
  out.insert(out.end(), recording.planes.begin(), recording.planes.end());
  // Registers 14 and 15 (the ports, and effects in other players) stay 0.
  out.insert(out.end(), (ym_registers - tune_register_planes) * recording.frame_count, 0);
  put_chars(out, "End!");
  return out;
}

const char* read_ym(const uint8_t* data, size_t size, TuneRecording& recording) {
  ByteReader in(data, size);
  if (!in.starts_with("YM5!") && !in.starts_with("YM6!")) {
    return looks_like_ym(data, size) ? "a YM version other than YM5 and YM6"
                                     : "wrong magic, not \"YM5!\" or \"YM6!\"";
  }
  in.skip(4);
  if (!in.starts_with("LeOnArD!")) return "YM header without \"LeOnArD!\"";
  in.skip(8);
  constexpr size_t header_fields_bytes = 4 + 4 + 2 + 4 + 2 + 4 + 2;
  if (in.left() < header_fields_bytes) return "shorter than a YM header";
  const auto frames = in.u32_big();
  const auto attributes = in.u32_big();
  const auto digidrums = in.u16_big();
  const auto clock = in.u32_big();
  const auto rate = in.u16_big();
  const auto loop = in.u32_big();
  const auto extra = in.u16_big();
  const ChipSetup setup{.clock_hz = *clock, .rate = {*rate, 1}};
  if (const char* problem = chip_setup_problem(setup)) return problem;
  if (!in.skip(*extra)) return "YM extra data beyond the end of the file";
  for (uint16_t drum = 0; drum < *digidrums; ++drum) {
    const auto drum_bytes = in.u32_big();
    if (!drum_bytes || !in.skip(*drum_bytes)) return "YM digidrum beyond the end of the file";
  }
  auto title = in.text();
  auto author = in.text();
  auto comment = in.text();
  if (!title || !author || !comment) return "YM texts without a terminating 0 byte";
  const uint8_t* frame_data =
      *frames <= in.left() / ym_registers ? in.take(ym_registers * size_t{*frames}) : nullptr;
  if (!frame_data) return "YM frame count beyond the data in the file";
  // A longer file plays its first frames, as many as a recording holds.
  const auto kept = static_cast<uint32_t>(std::min<size_t>(*frames, recording_max_frames));
  recording = TuneRecording{};
  recording.title = std::move(*title);
  recording.credit = std::move(*author);
  recording.comment = std::move(*comment);
  recording.frame_count = kept;
  recording.frames_left_out = *frames - kept;
  recording.loop_frame = *loop < kept ? static_cast<uint16_t>(*loop) : 0;
  recording.setup = setup;
  take_frames(frame_data, *frames, *attributes & interleaved_attribute, recording);
  return nullptr;
}

}  // namespace volmira
