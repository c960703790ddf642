#include "player/import/vtx_tune.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "player/byte_reader.h"
#include "player/import/lh5_stream.h"

namespace volmira {
namespace {

// The layouts in the order of the mode byte's low 3 bits.
constexpr StereoLayout layouts[] = {StereoLayout::mono, StereoLayout::abc, StereoLayout::acb,
                                    StereoLayout::bac,  StereoLayout::bca, StereoLayout::cab,
                                    StereoLayout::cba};
constexpr uint8_t layout_bits = 0x07;

// Lays the unpacked bytes, plane after plane of `file_frames` bytes, into the tune's
// planes, of which it keeps the first frames.
class PlaneFiller {
 public:
  PlaneFiller(TuneRecording& tune, size_t file_frames) : tune_(tune), file_frames_(file_frames) {}

  void take(const uint8_t* bytes, size_t count) {
    for (size_t i = 0; i < count; ++i) {
      if (reg_ < tune_register_planes && frame_ < tune_.frame_count) {
        tune_.value(reg_, frame_) = bytes[i];
      }
      if (++frame_ == file_frames_) {
        frame_ = 0;
        ++reg_;
      }
    }
  }

 private:
  TuneRecording& tune_;
  size_t file_frames_;
  size_t reg_ = 0;
  size_t frame_ = 0;
};

std::string credit_line(const std::string& author, uint16_t year) {
  if (year == 0) return author;
  return author.empty() ? std::to_string(year) : author + ", " + std::to_string(year);
}

}  // namespace

bool looks_like_vtx(const uint8_t* data, size_t size) {
  return size >= 2 && (std::memcmp(data, "ay", 2) == 0 || std::memcmp(data, "ym", 2) == 0);
}

const char* read_vtx(const uint8_t* data, size_t size, TuneRecording& recording) {
  if (!looks_like_vtx(data, size)) return "wrong magic, not \"ay\" or \"ym\"";
  if (size < vtx_header_bytes) return "shorter than a VTX header";
  ByteReader in(data, size);
  in.skip(2);
  const uint8_t mode = *in.u8();
  const uint16_t loop = *in.u16_little();
  ChipSetup setup;
  setup.clock_hz = *in.u32_little();
  setup.rate = {*in.u8(), 1};
  const uint16_t year = *in.u16_little();
  const uint32_t data_bytes = *in.u32_little();
  if ((mode & layout_bits) >= std::size(layouts)) {
    return "VTX stereo layout other than mono, ABC, ACB, BAC, BCA, CAB and CBA";
  }
  setup.layout = layouts[mode & layout_bits];
  setup.volumes = data[0] == 'a' ? ChipVolumes::ay : ChipVolumes::ym;
  if (const char* problem = chip_setup_problem(setup)) return problem;
  if (data_bytes > vtx_largest_data_bytes) return "VTX frames would unpack to more than 64 MiB";
  auto title = in.text();
  auto author = in.text();
  auto program = in.text();
  auto editor = in.text();
  auto comment = in.text();
  if (!title || !author || !program || !editor || !comment) {
    return "VTX texts without a terminating 0 byte";
  }

  const size_t file_frames = data_bytes / tune_register_planes;
  const auto kept = static_cast<uint32_t>(std::min(file_frames, recording_max_frames));
  TuneRecording tune;
  tune.title = std::move(*title);
  tune.credit = credit_line(*author, year);
  tune.comment = std::move(*comment);
  tune.frame_count = kept;
  tune.frames_left_out = file_frames - kept;
  tune.loop_frame = loop < kept ? loop : 0;
  tune.setup = setup;
  tune.planes.resize(tune_register_planes * kept);
  PlaneFiller filler(tune, file_frames);
  const size_t packed_bytes = in.left();
  const uint8_t* packed = in.take(packed_bytes);
  const size_t unpacked = unpack_lh5_stream(
      packed, packed_bytes, data_bytes,
      [&filler](const uint8_t* bytes, size_t count) { filler.take(bytes, count); });
  if (unpacked != data_bytes)
    return "VTX frames end before their declared size: damaged or cut short";
  recording = std::move(tune);
  return nullptr;
}

}  // namespace volmira
