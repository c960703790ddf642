#include "player/tune_format.h"

#include <cstring>

#include "player/byte_writer.h"

namespace volmira {
namespace {

uint16_t u16_at(const uint8_t* at) {
  return static_cast<uint16_t>(at[0] | at[1] << 8);
}

}  // namespace

const char* tune_format_problem(const uint8_t* data, size_t size) {
  if (size < tune_header_bytes) return "shorter than a tune header";
  if (std::memcmp(data, "KVR!", 4) != 0) return "wrong magic, not \"KVR!\"";
  const uint8_t* end = data + size;
  const uint8_t* title_end = static_cast<const uint8_t*>(
      std::memchr(data + tune_header_bytes, 0, size - tune_header_bytes));
  if (!title_end) return "title without a terminating 0 byte";
  const uint8_t* credit_end = static_cast<const uint8_t*>(
      std::memchr(title_end + 1, 0, static_cast<size_t>(end - (title_end + 1))));
  if (!credit_end) return "credit line without a terminating 0 byte";
  const size_t frame_count = u16_at(data + 4);
  const size_t planes = static_cast<size_t>(end - (credit_end + 1));
  if (planes != tune_register_planes * frame_count) {
    return "length differs from header, texts and 14 register planes of the frame count";
  }
  return nullptr;
}

namespace {

// The first `kept` bytes of each of the planes of `frames` bytes in `planes`.
std::vector<uint8_t> first_of_planes(const std::vector<uint8_t>& planes, size_t frames,
                                     size_t kept) {
  std::vector<uint8_t> cut;
  for (size_t at = 0; at < planes.size(); at += frames) {
    cut.insert(cut.end(), planes.begin() + at, planes.begin() + at + kept);
  }
  return cut;
}

}  // namespace

void keep_first_frames(TuneRecording& recording, uint32_t kept) {
  if (kept >= recording.frame_count) return;
  recording.planes = first_of_planes(recording.planes, recording.frame_count, kept);
  recording.effects.timer_counts =
      first_of_planes(recording.effects.timer_counts, recording.frame_count, kept);
  recording.frame_count = kept;
  if (recording.loop_frame >= kept) recording.loop_frame = 0;
}

TuneRecording tune_recording(const uint8_t* tune) {
  TuneRecording recording;
  recording.frame_count = u16_at(tune + 4);
  recording.loop_frame = u16_at(tune + 6);
  const char* title = reinterpret_cast<const char*>(tune + tune_header_bytes);
  recording.title = title;
  const char* credit = title + recording.title.size() + 1;
  recording.credit = credit;
  const uint8_t* planes = reinterpret_cast<const uint8_t*>(credit + recording.credit.size() + 1);
  recording.planes.assign(planes, planes + tune_register_planes * recording.frame_count);
  return recording;
}

std::vector<uint8_t> tune_bytes_of(const TuneRecording& recording) {
  std::vector<uint8_t> out{'K', 'V', 'R', '!'};
  put_u16_little(out, recording.frame_count);
  put_u16_little(out, recording.loop_frame);
  put_text(out, recording.title);
  put_text(out, recording.credit);
  out.insert(out.end(), recording.planes.begin(), recording.planes.end());
  return out;
}

}  // namespace volmira
