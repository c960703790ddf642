#include "player/psg_tune.h"

#include <array>
#include <cstring>

#include "player/byte_reader.h"

namespace volmira {
namespace {

constexpr char psg_magic[4] = {'P', 'S', 'G', 0x1a};
constexpr uint8_t end_of_frame = 0xff;
constexpr uint8_t end_of_frames = 0xfe;  // followed by n: 4 × n frames
constexpr uint8_t end_of_music = 0xfd;
constexpr uint8_t psg_registers = 16;
constexpr uint8_t envelope_shape = 13;

using Registers = std::array<uint8_t, tune_register_planes>;

// Builds the frames of a stream: the register values in force, and register 13
// only in a frame that writes it.
class FrameCollector {
 public:
  explicit FrameCollector(bool writes_after_marker) : writes_after_marker_(writes_after_marker) {
    values_[envelope_shape] = envelope_not_written;
  }

  void write(uint8_t reg, uint8_t value) {
    if (reg >= tune_register_planes) return;
    // 255 is the tune's mark of an unwritten shape; the chip keeps 4 bits, so 15 sounds the same.
    if (reg == envelope_shape && value == envelope_not_written) value = 15;
    values_[reg] = value;
    frame_written_ = true;
  }

  // One marker.
  void marker() {
    if (writes_after_marker_ && !opened_) {
      opened_ = true;
      return;
    }
    end_frame();
  }

  // `count` markers in a row. Those past a full tune are counted at once: a 0xFE
  // marker stands for up to 1020 frames, and a file of nothing else would
  // otherwise cost a step per frame it names.
  void markers(uint64_t count) {
    for (; count > 0 && frames.size() < recording_max_frames; --count) marker();
    if (count == 0) return;
    end_frame();
    frames_left_out += count - 1;
  }

  // The frame open at the end of the stream, if it has one.
  void finish() {
    const bool open = writes_after_marker_ ? opened_ : frame_written_;
    if (open) end_frame();
  }

  std::vector<Registers> frames;
  // Frames after the first recording_max_frames, counted and left out.
  uint64_t frames_left_out = 0;

 private:
  void end_frame() {
    if (frames.size() == recording_max_frames) {
      ++frames_left_out;
    } else {
      frames.push_back(values_);
    }
    values_[envelope_shape] = envelope_not_written;
    frame_written_ = false;
  }

  bool writes_after_marker_;
  bool opened_ = false;
  bool frame_written_ = false;
  Registers values_{};
};

void put_write(std::vector<uint8_t>& out, size_t reg, uint8_t value) {
  out.push_back(static_cast<uint8_t>(reg));
  out.push_back(value);
}

}  // namespace

bool looks_like_psg(const uint8_t* data, size_t size) {
  return size >= sizeof psg_magic && std::memcmp(data, psg_magic, sizeof psg_magic) == 0;
}

std::vector<uint8_t> psg_file(const TuneRecording& recording) {
  // Sized first and the magic copied in: GCC's bounds warnings misread a vector that
  // grows from a short list.
  std::vector<uint8_t> out(psg_header_bytes, 0);
  std::memcpy(out.data(), psg_magic, sizeof psg_magic);
  for (size_t frame = 0; frame < recording.frame_count; ++frame) {
    for (size_t reg = 0; reg < envelope_shape; ++reg) {
      const uint8_t value = recording.value(reg, frame);
      if (frame == 0 || value != recording.value(reg, frame - 1)) put_write(out, reg, value);
    }
    const uint8_t shape = recording.value(envelope_shape, frame);
    if (shape != envelope_not_written) put_write(out, envelope_shape, shape);
    out.push_back(end_of_frame);
  }
  return out;
}

const char* read_psg(const uint8_t* data, size_t size, TuneRecording& recording) {
  if (!looks_like_psg(data, size)) return "wrong magic, not \"PSG\" 0x1A";
  ByteReader in(data, size);
  if (!in.skip(psg_header_bytes)) return "shorter than a PSG header";
  const bool writes_after_marker = in.left() > 0 && data[psg_header_bytes] >= end_of_frames;
  FrameCollector collector(writes_after_marker);
  while (const auto code = in.u8()) {
    if (*code == end_of_music) break;
    if (*code == end_of_frame) {
      collector.marker();
    } else if (*code == end_of_frames) {
      const auto quarters = in.u8();
      if (!quarters) return "PSG 0xFE marker without its frame count";
      collector.markers(uint64_t{4} * *quarters);
    } else if (*code < psg_registers) {
      const auto value = in.u8();
      if (!value) return "PSG register write without its value";
      collector.write(*code, *value);
    } else {
      return "PSG byte that is neither a register nor a marker";
    }
  }
  collector.finish();
  recording = TuneRecording{};
  recording.frame_count = static_cast<uint32_t>(collector.frames.size());
  recording.frames_left_out = collector.frames_left_out;
  recording.planes.resize(tune_register_planes * recording.frame_count);
  for (size_t frame = 0; frame < recording.frame_count; ++frame) {
    for (size_t reg = 0; reg < tune_register_planes; ++reg) {
      recording.value(reg, frame) = collector.frames[frame][reg];
    }
  }
  return nullptr;
}

}  // namespace volmira
