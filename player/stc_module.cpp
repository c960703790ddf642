#include "player/stc_module.h"

#include <algorithm>
#include <array>

#include "player/module_bytes.h"
#include "player/register_frames.h"
#include "player/tracker_note_tables.h"

namespace volmira {
namespace {

constexpr size_t delay_at = 0;
constexpr size_t positions_at = 1;
constexpr size_t ornaments_at = 3;
constexpr size_t patterns_at = 5;
constexpr size_t name_at = 7;
constexpr size_t name_chars = 18;
constexpr size_t sample_bytes = 99;
constexpr size_t ornament_bytes = 33;
constexpr size_t pattern_entry_bytes = 7;
constexpr int sample_lines = 32;
constexpr size_t repeat_position_at = 97, repeat_length_at = 98;
constexpr uint8_t end_of_list = 0xff;
constexpr int channels = 3;
const char* const compiler_text = "SONG BY ST COMPILE";

struct Layout {
  size_t positions, ornaments, patterns;
};

Layout layout_of(ModuleBytes& module) {
  return {module.u16_little(positions_at), module.u16_little(ornaments_at),
          module.u16_little(patterns_at)};
}

struct Channel {
  size_t pattern_at = 0;
  size_t sample_at = 0;    // 0: none found
  size_t ornament_at = 0;  // 0: none found
  uint8_t note = 0, position = 0;
  int lines_left = 0;  // 0: the channel is silent
  bool envelope = false;
  uint8_t skip = 0, skip_counter = 1;
};

class StcReplay {
 public:
  StcReplay(const uint8_t* data, size_t size) : module_(data, size), layout_(layout_of(module_)) {
    delay_ = module_.u8(delay_at);
    last_position_ = module_.u8(layout_.positions);
    start_position(0);
  }

  bool damaged() const { return module_.damaged(); }

  bool next_frame(RegisterFrame& frame) {
    envelope_shape_ = envelope_not_written;
    if (--delay_counter_ == 0) {
      delay_counter_ = delay_;
      if (!next_row()) return false;
    }
    int mixer = 0;
    for (int c = 0; c < channels; ++c) {
      frame[8 + c] = channel_registers(channels_[c], frame[2 * c], frame[2 * c + 1], mixer);
      mixer >>= 1;
    }
    frame[6] = noise_;
    frame[7] = static_cast<uint8_t>(mixer);
    frame[11] = envelope_period_;
    frame[12] = 0;
    frame[13] = envelope_shape_;
    return !module_.damaged();
  }

 private:
  // The offset of the item numbered `number` in a list of items `bytes` long
  // from `first` up to `end`, or 0 when there is none.
  size_t find(size_t first, size_t end, size_t bytes, uint8_t number) {
    for (size_t at = first; at + bytes <= end; at += bytes) {
      if (module_.u8(at) == number) return at;
    }
    return 0;
  }

  bool start_position(size_t index) {
    if (index > last_position_) return false;
    const size_t entry = layout_.positions + 1 + 2 * index;
    const uint8_t pattern = module_.u8(entry);
    transposition_ = static_cast<int8_t>(module_.u8(entry + 1));
    size_t at = layout_.patterns;
    for (; module_.u8(at) != end_of_list && module_.u8(at) != pattern && !module_.damaged();
         at += pattern_entry_bytes) {
    }
    if (module_.u8(at) != pattern) return false;
    for (int c = 0; c < channels; ++c) channels_[c].pattern_at = module_.u16_little(at + 1 + 2 * c);
    position_ = index;
    return true;
  }

  bool next_row() {
    for (int c = 0; c < channels; ++c) {
      Channel& channel = channels_[c];
      if (--channel.skip_counter != 0) continue;
      if (c == 0 && module_.u8(channel.pattern_at) == end_of_list &&
          !start_position(position_ + 1)) {
        return false;
      }
      read_row(channel);
      channel.skip_counter = static_cast<uint8_t>(channel.skip + 1);
      if (module_.damaged()) return false;
    }
    return true;
  }

  void read_row(Channel& channel) {
    size_t& at = channel.pattern_at;
    for (bool row_ends = false; !row_ends && !module_.damaged();) {
      const uint8_t code = module_.u8(at++);
      if (code <= 0x5f) {
        channel.note = code;
        channel.position = 0;
        channel.lines_left = sample_lines;
        row_ends = true;
      } else if (code <= 0x6f) {
        channel.sample_at = find(stc_header_bytes, layout_.positions, sample_bytes, code - 0x60);
      } else if (code <= 0x7f) {
        channel.ornament_at =
            find(layout_.ornaments, layout_.patterns, ornament_bytes, code - 0x70);
        channel.envelope = false;
      } else if (code == 0x80) {
        channel.lines_left = 0;
        row_ends = true;
      } else if (code == 0x81) {
        row_ends = true;
      } else if (code <= 0x8e) {
        envelope_shape_ = code & 0x0f;
        envelope_period_ = module_.u8(at++);
        channel.envelope = true;
        channel.ornament_at = find(layout_.ornaments, layout_.patterns, ornament_bytes, 0);
      } else if (code >= 0xa1 && code != end_of_list) {
        channel.skip = code - 0xa1;
      } else {
        row_ends = true;  // a code of no meaning, or the end of B's or C's pattern
      }
    }
  }

  // A channel's tone period and amplitude this frame, its mixer bits into bits 3
  // (tone off) and 6 (noise off) of `mixer`; then its sample steps on.
  uint8_t channel_registers(Channel& channel, uint8_t& tone_low, uint8_t& tone_high, int& mixer) {
    if (channel.lines_left == 0 || channel.sample_at == 0) {
      tone_low = tone_high = 0;
      mixer |= 0x48;
      return 0;
    }
    const size_t line = channel.sample_at + 1 + 3 * size_t{channel.position};
    const uint8_t b0 = module_.u8(line), b1 = module_.u8(line + 1), b2 = module_.u8(line + 2);
    const int offset =
        channel.ornament_at == 0
            ? 0
            : static_cast<int8_t>(module_.u8(channel.ornament_at + 1 + channel.position));
    const int note = std::clamp(channel.note + transposition_ + offset, 0, tracker_notes - 1);
    const int deviation = (b0 & 0xf0) << 4 | b2;
    const int tone =
        (sound_tracker_note_table()[note] + ((b1 & 0x20) ? deviation : -deviation)) & 0xfff;
    tone_low = static_cast<uint8_t>(tone & 0xff);
    tone_high = static_cast<uint8_t>(tone >> 8);
    if (!(b1 & 0x40)) noise_ = b1 & 0x1f;
    mixer |= (b1 & 0x80) >> 4 | (b1 & 0x40);
    uint8_t amplitude = b0 & 0x0f;
    if (channel.envelope) amplitude |= 0x10;
    step_sample(channel);
    return amplitude;
  }

  // After the 32 lines a sample repeats its repeat length of lines from its repeat
  // position, or falls silent when that length is 0.
  void step_sample(Channel& channel) {
    channel.position = static_cast<uint8_t>((channel.position + 1) % sample_lines);
    if (--channel.lines_left > 0) return;
    const uint8_t length = module_.u8(channel.sample_at + repeat_length_at);
    channel.position = module_.u8(channel.sample_at + repeat_position_at) % sample_lines;
    channel.lines_left = length;
  }

  ModuleBytes module_;
  Layout layout_;
  std::array<Channel, channels> channels_{};
  uint8_t delay_, delay_counter_ = 1;
  size_t last_position_, position_ = 0;
  int transposition_ = 0;
  uint8_t noise_ = 0, envelope_period_ = 0, envelope_shape_ = envelope_not_written;
};

}  // namespace

bool looks_like_stc(const uint8_t* data, size_t size) {
  if (size < stc_header_bytes + sample_bytes) return false;
  ModuleBytes module(data, size);
  const Layout at = layout_of(module);
  const size_t positions_bytes = 1 + 2 * (size_t{module.u8(at.positions)} + 1);
  return at.positions >= stc_header_bytes + sample_bytes &&
         (at.positions - stc_header_bytes) % sample_bytes == 0 &&
         at.ornaments == at.positions + positions_bytes && at.patterns > at.ornaments &&
         (at.patterns - at.ornaments) % ornament_bytes == 0 && at.patterns < size;
}

const char* read_stc(const uint8_t* data, size_t size, TuneRecording& recording) {
  if (!looks_like_stc(data, size)) return "not laid out as an STC module";
  StcReplay replay(data, size);
  TuneRecording tune;
  record_replay(replay, tune);
  if (replay.damaged()) return "STC module whose pointers lead past the end of the file";
  if (tune.frame_count == 0) return "STC module without a row to play";
  ModuleBytes texts(data, size);
  const std::string name = texts.text(name_at, name_chars);
  if (name != compiler_text) tune.title = name;
  tune.setup.clock_hz = zx_spectrum_chip_hz;
  tune.setup.volumes = ChipVolumes::ay;  // the Spectrum's AY-3-8912
  recording = std::move(tune);
  return nullptr;
}

}  // namespace volmira
