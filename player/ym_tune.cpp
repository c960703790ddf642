#include "player/ym_tune.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "player/byte_reader.h"
#include "player/byte_writer.h"
#include "sound/chip_levels.h"

namespace volmira {
namespace {

constexpr size_t ym_registers = 16;
constexpr uint32_t interleaved_attribute = 1;
constexpr uint32_t signed_drums_attribute = 2;
constexpr uint32_t four_bit_drums_attribute = 4;
constexpr size_t timer_count_registers[2] = {14, 15};

void put_chars(std::vector<uint8_t>& out, const char* chars) {
  out.insert(out.end(), chars, chars + std::strlen(chars));
}

// Copies the chip's 14 registers of the tune's frames into its planes, from a file of
// `file_frames` frames of `frame_registers` each (an interleaved file's planes are
// `file_frames` long).
void take_frames(const uint8_t* frames, size_t file_frames, bool interleaved,
                 size_t frame_registers, TuneRecording& tune) {
  const size_t count = tune.frame_count;
  tune.planes.resize(tune_register_planes * count);
  for (size_t reg = 0; reg < tune_register_planes; ++reg) {
    for (size_t frame = 0; frame < count; ++frame) {
      tune.value(reg, frame) =
          interleaved ? frames[reg * file_frames + frame] : frames[frame * frame_registers + reg];
    }
  }
}

}  // namespace

bool looks_like_ym(const uint8_t* data, size_t size) {
  return size >= 4 && ((data[0] == 'Y' && data[1] == 'M') || std::memcmp(data, "MIX", 3) == 0);
}

std::vector<uint8_t> ym_file(const TuneRecording& recording, const std::string& comment) {
  const AtariEffects& effects = recording.effects;
  std::vector<uint8_t> out;
  put_chars(out, effects.coding == EffectCoding::ym5 ? "YM5!LeOnArD!" : "YM6!LeOnArD!");
  put_u32_big(out, recording.frame_count);
  put_u32_big(out,
              interleaved_attribute | (effects.digidrums.empty() ? 0 : four_bit_drums_attribute));
  put_u16_big(out, static_cast<uint32_t>(effects.digidrums.size()));
  put_u32_big(out, recording.setup.clock_hz);
  put_u16_big(out, recording.setup.rate.frames);
  put_u32_big(out, recording.loop_frame);
  put_u16_big(out, 0);  // no extra data
  for (const std::vector<uint8_t>& drum : effects.digidrums) {
    put_u32_big(out, static_cast<uint32_t>(drum.size()));
    out.insert(out.end(), drum.begin(), drum.end());
  }
  put_text(out, recording.title);
  put_text(out, recording.credit);
  put_text(out, comment);
  out.insert(out.end(), recording.planes.begin(), recording.planes.end());
  // Registers 14 and 15: the effects' timer counts, or 0 without effects.
  if (effects.coding == EffectCoding::none) {
    out.insert(out.end(), (ym_registers - tune_register_planes) * recording.frame_count, 0);
  } else {
    out.insert(out.end(), effects.timer_counts.begin(), effects.timer_counts.end());
  }
  put_chars(out, "End!");
  return out;
}

namespace {

// Atari ST tunes of the versions whose header names no clock: its chip and frame rate.
constexpr ChipSetup atari_setup{.clock_hz = 2000000, .rate = {50, 1}};
constexpr size_t headerless_registers = 14;  // YM2 and YM3 frames hold the chip's 14 only

// The parts of a YM file that every version leads to.
struct YmParts {
  uint64_t frames = 0;
  bool interleaved = true;
  size_t frame_registers = ym_registers;
  uint32_t loop = 0;
  ChipSetup setup = atari_setup;
  std::string title, author, comment;
  const uint8_t* frame_data = nullptr;
  EffectCoding coding = EffectCoding::none;
  uint32_t attributes = 0;
  std::vector<std::span<const uint8_t>> digidrums;
};

// A digidrum's samples as the chip's volumes: 4-bit samples are volumes already,
// 8-bit ones (unsigned, or signed when the attributes say so) take the volume whose
// level is nearest.
std::vector<uint8_t> drum_volumes(std::span<const uint8_t> samples, uint32_t attributes) {
  std::vector<uint8_t> volumes;
  volumes.reserve(samples.size());
  for (uint8_t sample : samples) {
    if (attributes & four_bit_drums_attribute) {
      volumes.push_back(sample & 0x0f);
      continue;
    }
    if (attributes & signed_drums_attribute) sample ^= 0x80;
    volumes.push_back(fixed_volume_nearest(uint32_t{sample} * 257));
  }
  return volumes;
}

// The effects of a file of 16 registers a frame: the coding, the timer counts of
// the frames kept, and the digidrums.
AtariEffects effects_of(const YmParts& parts, uint32_t kept) {
  AtariEffects effects;
  effects.coding = parts.coding;
  if (effects.coding == EffectCoding::none) return effects;
  effects.timer_counts.resize(2 * size_t{kept});
  for (size_t plane = 0; plane < 2; ++plane) {
    const size_t reg = timer_count_registers[plane];
    for (size_t frame = 0; frame < kept; ++frame) {
      effects.timer_counts[plane * kept + frame] =
          parts.interleaved ? parts.frame_data[reg * parts.frames + frame]
                            : parts.frame_data[frame * ym_registers + reg];
    }
  }
  for (const auto& drum : parts.digidrums)
    effects.digidrums.push_back(drum_volumes(drum, parts.attributes));
  return effects;
}

// YM2, YM3 and YM3b: the magic, then 14 interleaved planes to the end of the file,
// YM3b's loop frame in its last 4 bytes (little-endian, as its writer's machine
// kept it; a file whose value is no frame of it loops from the start).
const char* read_headerless(ByteReader& in, bool with_loop, YmParts& parts) {
  const size_t loop_bytes = with_loop ? 4 : 0;
  if (in.left() < loop_bytes) return "YM3b file without its loop frame";
  parts.frames = (in.left() - loop_bytes) / headerless_registers;
  parts.frame_registers = headerless_registers;
  parts.frame_data = in.take(headerless_registers * parts.frames);
  if (with_loop) {
    in.skip(in.left() - loop_bytes);
    const uint8_t* loop = in.take(loop_bytes);
    const uint32_t value = static_cast<uint32_t>(loop[0]) | static_cast<uint32_t>(loop[1]) << 8 |
                           static_cast<uint32_t>(loop[2]) << 16 |
                           static_cast<uint32_t>(loop[3]) << 24;
    parts.loop = value < parts.frames ? value : 0;
  }
  return nullptr;
}

// YM4, YM5 and YM6: "LeOnArD!", the frame count, attributes, digidrums (a 32-bit
// count in YM4, 16-bit later), YM5 and YM6's clock, rate and extra data, the loop
// frame, the digidrums' samples, three texts, then the frames of 16 registers.
const char* read_headed(ByteReader& in, bool names_clock, YmParts& parts) {
  if (!in.starts_with("LeOnArD!")) return "YM header without \"LeOnArD!\"";
  in.skip(8);
  const size_t fields_bytes = names_clock ? 4 + 4 + 2 + 4 + 2 + 4 + 2 : 4 + 4 + 4 + 4;
  if (in.left() < fields_bytes) return "shorter than a YM header";
  parts.frames = *in.u32_big();
  parts.attributes = *in.u32_big();
  parts.interleaved = parts.attributes & interleaved_attribute;
  const uint32_t digidrums = names_clock ? *in.u16_big() : *in.u32_big();
  if (digidrums > ym_most_digidrums) return "YM file of more than 256 digidrums";
  uint16_t extra = 0;
  if (names_clock) {
    parts.setup.clock_hz = *in.u32_big();
    parts.setup.rate = {*in.u16_big(), 1};
    if (const char* problem = chip_setup_problem(parts.setup)) return problem;
  }
  parts.loop = *in.u32_big();
  if (names_clock) extra = *in.u16_big();
  if (!in.skip(extra)) return "YM extra data beyond the end of the file";
  size_t drum_total = 0;
  for (uint32_t drum = 0; drum < digidrums; ++drum) {
    const auto drum_bytes = in.u32_big();
    if (!drum_bytes) return "YM digidrum beyond the end of the file";
    if (*drum_bytes > ym_most_digidrum_bytes - drum_total) {
      return "YM digidrums of more than 2 MiB in all";
    }
    const uint8_t* samples = in.take(*drum_bytes);
    if (!samples) return "YM digidrum beyond the end of the file";
    drum_total += *drum_bytes;
    parts.digidrums.emplace_back(samples, *drum_bytes);
  }
  auto title = in.text();
  auto author = in.text();
  auto comment = in.text();
  if (!title || !author || !comment) return "YM texts without a terminating 0 byte";
  parts.title = std::move(*title);
  parts.author = std::move(*author);
  parts.comment = std::move(*comment);
  if (parts.frames > in.left() / ym_registers) return "YM frame count beyond the data in the file";
  parts.frame_data = in.take(ym_registers * parts.frames);
  return nullptr;
}

// Why a file starting "YM" or "MIX" is of no version read here.
const char* unread_version(const ByteReader& in) {
  if (in.starts_with("MIX")) return "a YM sample remix (MIX): no chip registers";
  if (in.starts_with("YMT")) return "a YM tracker module (YMT): no chip registers";
  return "a YM version other than YM2 to YM6";
}

}  // namespace

const char* read_ym(const uint8_t* data, size_t size, TuneRecording& recording) {
  ByteReader in(data, size);
  YmParts parts;
  const char* problem = nullptr;
  if (in.starts_with("YM2!") || in.starts_with("YM3!") || in.starts_with("YM3b")) {
    const bool with_loop = in.starts_with("YM3b");
    in.skip(4);
    problem = read_headerless(in, with_loop, parts);
  } else if (in.starts_with("YM4!") || in.starts_with("YM5!") || in.starts_with("YM6!")) {
    const bool names_clock = !in.starts_with("YM4!");
    parts.coding = in.starts_with("YM6!") ? EffectCoding::ym6 : EffectCoding::ym5;
    in.skip(4);
    problem = read_headed(in, names_clock, parts);
  } else {
    problem = looks_like_ym(data, size) ? unread_version(in) : "wrong magic, not a YM file";
  }
  if (problem) return problem;
  // A longer file plays its first frames, as many as a recording holds.
  const auto kept = static_cast<uint32_t>(std::min<uint64_t>(parts.frames, recording_max_frames));
  recording = TuneRecording{};
  recording.title = std::move(parts.title);
  recording.credit = std::move(parts.author);
  recording.comment = std::move(parts.comment);
  recording.frame_count = kept;
  recording.frames_left_out = parts.frames - kept;
  recording.loop_frame = parts.loop < kept ? parts.loop : 0;
  recording.setup = parts.setup;
  recording.effects = effects_of(parts, kept);
  take_frames(parts.frame_data, parts.frames, parts.interleaved, parts.frame_registers, recording);
  return nullptr;
}

}  // namespace volmira
