#include "player/pt3_module.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "player/module_bytes.h"
#include "player/register_frames.h"
#include "player/tracker_note_tables.h"

namespace volmira {
namespace {

constexpr size_t version_at = 13;
constexpr size_t name_at = 30;
constexpr size_t author_at = 66;
constexpr size_t text_chars = 32;
constexpr size_t note_table_at = 99;
constexpr size_t delay_at = 100;
constexpr size_t loop_position_at = 102;
constexpr size_t patterns_at = 103;
constexpr size_t samples_at = 105;
constexpr size_t ornaments_at = 169;
constexpr size_t positions_at = 201;
constexpr uint8_t end_of_positions = 0xff;
constexpr int channels = 3;
// A row's commands whose parameters follow its note.
constexpr uint8_t glissando = 1, portamento = 2, sample_offset = 3, ornament_offset = 4, on_off = 5,
                  envelope_slide = 8, set_delay = 9;

// The amplitude of a sample's amplitude `a` at the channel's volume `v`: modules
// of 3.5 and later round v·a/15; older ones use the older table, v·a/16 rounded.
uint8_t scaled_amplitude(unsigned version, int volume, int amplitude) {
  return static_cast<uint8_t>(version >= 5 ? (volume * amplitude + 7) / 15
                                           : (volume * amplitude + 8) / 16);
}

struct Channel {
  size_t pattern_at = 0;  // the next pattern byte
  size_t sample_at = 0, ornament_at = 0;
  uint8_t sample_loop = 0, sample_length = 0, sample_position = 0;
  uint8_t ornament_loop = 0, ornament_length = 0, ornament_position = 0;
  uint8_t volume = 15, note = 0, slide_to_note = 0;
  uint8_t skip = 1, skip_counter = 1;
  bool enabled = false, envelope_enabled = false, simple_glissando = false;
  int tone_accumulator = 0, tone_sliding = 0, tone_slide_step = 0, tone_delta = 0;
  uint8_t tone_slide_delay = 0, tone_slide_count = 0;
  int amplitude_sliding = 0, noise_sliding = 0, envelope_sliding = 0;
  uint8_t on_off_delay = 0, off_on_delay = 0, on_off_count = 0;
};

class Pt3Replay {
 public:
  Pt3Replay(const uint8_t* data, size_t size) : module_(data, size) {
    const uint8_t digit = module_.u8(version_at);
    version_ = digit >= '0' && digit <= '9' ? digit - '0' : 6;
    notes_ = &pt3_note_table(module_.u8(note_table_at), version_);
    delay_ = module_.u8(delay_at);
    for (Channel& channel : channels_) {
      set_ornament(channel, 0);
      set_sample(channel, 1);
    }
    start_position(0);
  }

  bool damaged() const { return module_.damaged(); }
  uint32_t loop_frame() const { return loop_frame_; }

  bool next_frame(RegisterFrame& frame) {
    if (ended_) return false;
    envelope_shape_ = envelope_not_written;
    if (--delay_counter_ == 0) {
      if (!next_row()) return false;
      delay_counter_ = delay_;
    }
    add_to_envelope_ = 0;
    int mixer = 0;
    for (int c = 0; c < channels; ++c) {
      frame[8 + c] = channel_registers(channels_[c], frame[2 * c], frame[2 * c + 1], mixer);
      mixer >>= 1;
    }
    frame[6] = static_cast<uint8_t>((noise_base_ + add_to_noise_) & 0x1f);
    frame[7] = static_cast<uint8_t>(mixer);
    const int envelope = envelope_base_ + add_to_envelope_ + envelope_slide_;
    frame[11] = static_cast<uint8_t>(envelope & 0xff);
    frame[12] = static_cast<uint8_t>(envelope >> 8 & 0xff);
    frame[13] = envelope_shape_;
    advance_envelope_slide();
    ++frame_;
    return !module_.damaged();
  }

 private:
  void set_sample(Channel& channel, unsigned number) {
    channel.sample_at = module_.u16_little(samples_at + 2 * (number & 31));
    channel.sample_loop = module_.u8(channel.sample_at);
    channel.sample_length = module_.u8(channel.sample_at + 1);
  }
  void set_ornament(Channel& channel, unsigned number) {
    channel.ornament_at = module_.u16_little(ornaments_at + 2 * (number & 15));
    channel.ornament_loop = module_.u8(channel.ornament_at);
    channel.ornament_length = module_.u8(channel.ornament_at + 1);
    channel.ornament_position = 0;
  }

  // Starts position `index`, or the loop position after the last; false when the
  // song has ended there.
  bool start_position(size_t index) {
    if (module_.u8(positions_at + index) == end_of_positions) {
      ended_ = true;
      return false;
    }
    if (index == module_.u8(loop_position_at)) loop_frame_ = frame_;
    position_ = index;
    const size_t table = module_.u16_little(patterns_at) + 2 * module_.u8(positions_at + index);
    for (int c = 0; c < channels; ++c) channels_[c].pattern_at = module_.u16_little(table + 2 * c);
    return true;
  }

  // The next row of each channel whose notes to skip have run out.
  bool next_row() {
    for (int c = 0; c < channels; ++c) {
      Channel& channel = channels_[c];
      if (--channel.skip_counter != 0) continue;
      // A 0 byte where channel A's next row would be ends the pattern.
      if (c == 0 && module_.u8(channel.pattern_at) == 0 && !start_position(position_ + 1)) {
        return false;
      }
      read_row(channel);
      channel.skip_counter = channel.skip;
      if (module_.damaged()) return false;
    }
    return true;
  }

  void start_note(Channel& channel) {
    channel.sample_position = 0;
    channel.amplitude_sliding = channel.noise_sliding = channel.envelope_sliding = 0;
    channel.ornament_position = 0;
    channel.tone_slide_count = 0;
    channel.tone_sliding = 0;
    channel.tone_accumulator = 0;
    channel.on_off_count = 0;
  }

  void set_envelope(Channel& channel, uint8_t shape, size_t at) {
    envelope_shape_ = shape;
    envelope_base_ = module_.u16_big(at);
    channel.envelope_enabled = true;
    envelope_slide_ = 0;
    envelope_delay_count_ = 0;
  }

  // Reads a row of a channel's pattern: its settings and note, then the parameters
  // of its commands, the last command's first.
  void read_row(Channel& channel) {
    const uint8_t previous_note = channel.note;
    const int previous_sliding = channel.tone_sliding;
    std::array<uint8_t, 16> commands{};
    size_t command_count = 0;
    size_t& at = channel.pattern_at;
    for (bool row_ends = false; !row_ends && !module_.damaged();) {
      const uint8_t code = module_.u8(at++);
      if (code >= 0xf0) {
        set_ornament(channel, code - 0xf0);
        set_sample(channel, module_.u8(at++) / 2);
        channel.envelope_enabled = false;
      } else if (code >= 0xd1) {
        set_sample(channel, code - 0xd0);
      } else if (code == 0xd0) {
        row_ends = true;
      } else if (code >= 0xc1) {
        channel.volume = code - 0xc0;
      } else if (code == 0xc0) {
        start_note(channel);
        channel.enabled = false;
        row_ends = true;
      } else if (code >= 0xb2) {
        set_envelope(channel, code - 0xb1, at);
        at += 2;
        channel.ornament_position = 0;
      } else if (code == 0xb1) {
        channel.skip = module_.u8(at++);
      } else if (code == 0xb0) {
        channel.envelope_enabled = false;
        channel.ornament_position = 0;
      } else if (code >= 0x50) {
        channel.note = code - 0x50;
        start_note(channel);
        channel.enabled = true;
        row_ends = true;
      } else if (code >= 0x40) {
        set_ornament(channel, code - 0x40);
      } else if (code >= 0x20) {
        noise_base_ = code - 0x20;
      } else if (code >= 0x10) {
        if (code == 0x10) {
          channel.envelope_enabled = false;
        } else {
          set_envelope(channel, code - 0x10, at);
          at += 2;
        }
        set_sample(channel, module_.u8(at++) / 2);
        channel.ornament_position = 0;
      } else if (code >= 0x01) {
        if (command_count < commands.size()) commands[command_count++] = code;
      } else {
        row_ends = true;  // a 0 byte in channel B or C: an empty row
      }
    }
    while (command_count > 0) {
      read_command(channel, commands[--command_count], previous_note, previous_sliding);
    }
  }

  void read_command(Channel& channel, uint8_t command, uint8_t previous_note,
                    int previous_sliding) {
    size_t& at = channel.pattern_at;
    switch (command) {
      case glissando:
        channel.simple_glissando = true;
        channel.on_off_count = 0;
        channel.tone_slide_delay = module_.u8(at);
        channel.tone_slide_count = channel.tone_slide_delay;
        channel.tone_slide_step = static_cast<int16_t>(module_.u16_little(at + 1));
        at += 3;
        // From 3.7 a glissando of delay 0 still moves, one step a frame.
        if (channel.tone_slide_count == 0 && version_ >= 7) ++channel.tone_slide_count;
        break;
      case portamento: {
        channel.simple_glissando = false;
        channel.on_off_count = 0;
        channel.tone_slide_delay = module_.u8(at);
        channel.tone_slide_count = channel.tone_slide_delay;
        channel.tone_slide_step = std::abs(static_cast<int16_t>(module_.u16_little(at + 3)));
        at += 5;
        channel.tone_delta = (*notes_)[channel.note] - (*notes_)[previous_note];
        channel.slide_to_note = channel.note;
        channel.note = previous_note;
        // From 3.6 a portamento goes on from where a slide under way has got to.
        if (version_ >= 6) channel.tone_sliding = previous_sliding;
        if (channel.tone_delta - channel.tone_sliding < 0) {
          channel.tone_slide_step = -channel.tone_slide_step;
        }
        break;
      }
      case sample_offset:
        channel.sample_position = module_.u8(at++);
        break;
      case ornament_offset:
        channel.ornament_position = module_.u8(at++);
        break;
      case on_off:
        channel.on_off_delay = module_.u8(at);
        channel.off_on_delay = module_.u8(at + 1);
        channel.on_off_count = channel.on_off_delay;
        at += 2;
        channel.tone_slide_count = 0;
        channel.tone_sliding = 0;
        break;
      case envelope_slide:
        envelope_delay_ = module_.u8(at);
        envelope_delay_count_ = envelope_delay_;
        envelope_slide_add_ = static_cast<int16_t>(module_.u16_little(at + 1));
        at += 3;
        break;
      case set_delay:
        delay_ = module_.u8(at++);
        break;
      default:
        break;  // commands 6, 7 and 10 to 15 carry no parameters
    }
  }

  // A channel's tone period and amplitude this frame, its mixer bits into bits 3
  // (tone off) and 6 (noise off) of `mixer`; then its sample and ornament step on.
  uint8_t channel_registers(Channel& channel, uint8_t& tone_low, uint8_t& tone_high, int& mixer) {
    uint8_t amplitude = 0;
    if (channel.enabled) {
      const size_t line = channel.sample_at + 2 + 4 * size_t{channel.sample_position};
      const uint8_t b0 = module_.u8(line), b1 = module_.u8(line + 1);
      int tone = static_cast<int16_t>(module_.u16_little(line + 2)) + channel.tone_accumulator;
      if (b1 & 0x40) channel.tone_accumulator = tone;
      const int offset =
          static_cast<int8_t>(module_.u8(channel.ornament_at + 2 + channel.ornament_position));
      const int note = std::clamp(channel.note + offset, 0, tracker_notes - 1);
      tone = (tone + channel.tone_sliding + (*notes_)[note]) & 0xfff;
      tone_low = static_cast<uint8_t>(tone & 0xff);
      tone_high = static_cast<uint8_t>(tone >> 8);
      slide_tone(channel);
      if (b0 & 0x80) {
        if (b0 & 0x40) {
          channel.amplitude_sliding = std::min(channel.amplitude_sliding + 1, 15);
        } else {
          channel.amplitude_sliding = std::max(channel.amplitude_sliding - 1, -15);
        }
      }
      const int level = std::clamp((b1 & 0x0f) + channel.amplitude_sliding, 0, 15);
      amplitude = scaled_amplitude(version_, channel.volume, level);
      if (!(b0 & 1) && channel.envelope_enabled) amplitude |= 0x10;
      if (b1 & 0x80) {
        // Noise off: the sample's 5-bit signed offset moves the envelope period.
        const int shift = (b0 & 0x20) ? ((b0 >> 1) | ~0x0f) : ((b0 >> 1) & 0x0f);
        const int moved = static_cast<int8_t>(shift + channel.envelope_sliding);
        if (b1 & 0x20) channel.envelope_sliding = moved;
        add_to_envelope_ += moved;
      } else {
        add_to_noise_ = ((b0 >> 1) + channel.noise_sliding) & 0xff;
        if (b1 & 0x20) channel.noise_sliding = add_to_noise_;
      }
      mixer |= (b1 >> 1) & 0x48;
      if (++channel.sample_position >= channel.sample_length) {
        channel.sample_position = channel.sample_loop;
      }
      if (++channel.ornament_position >= channel.ornament_length) {
        channel.ornament_position = channel.ornament_loop;
      }
    } else {
      tone_low = tone_high = 0;
    }
    if (channel.on_off_count > 0 && --channel.on_off_count == 0) {
      channel.enabled = !channel.enabled;
      channel.on_off_count = channel.enabled ? channel.on_off_delay : channel.off_on_delay;
    }
    return amplitude;
  }

  void slide_tone(Channel& channel) {
    if (channel.tone_slide_count == 0 || --channel.tone_slide_count != 0) return;
    channel.tone_sliding += channel.tone_slide_step;
    channel.tone_slide_count = channel.tone_slide_delay;
    if (channel.simple_glissando) return;
    const bool arrived = channel.tone_slide_step < 0 ? channel.tone_sliding <= channel.tone_delta
                                                     : channel.tone_sliding >= channel.tone_delta;
    if (arrived) {
      channel.note = channel.slide_to_note;
      channel.tone_slide_count = 0;
      channel.tone_sliding = 0;
    }
  }

  void advance_envelope_slide() {
    if (envelope_delay_count_ == 0 || --envelope_delay_count_ != 0) return;
    envelope_delay_count_ = envelope_delay_;
    envelope_slide_ += envelope_slide_add_;
  }

  ModuleBytes module_;
  unsigned version_;
  const NoteTable* notes_;
  std::array<Channel, channels> channels_{};
  uint8_t delay_, delay_counter_ = 1;
  size_t position_ = 0;
  uint32_t frame_ = 0, loop_frame_ = 0;
  bool ended_ = false;
  uint8_t envelope_shape_ = envelope_not_written;
  int noise_base_ = 0, add_to_noise_ = 0;
  int envelope_base_ = 0, add_to_envelope_ = 0, envelope_slide_ = 0, envelope_slide_add_ = 0;
  uint8_t envelope_delay_ = 0, envelope_delay_count_ = 0;
};

bool starts_like_pt3_module(const uint8_t* data, size_t size) {
  return (size >= 13 && std::memcmp(data, "ProTracker 3.", 13) == 0) ||
         (size >= 17 && std::memcmp(data, "Vortex Tracker II", 17) == 0);
}

// Whether a second module follows the first, as in a TurboSound file.
bool holds_second_module(const uint8_t* data, size_t size) {
  for (size_t at = pt3_header_bytes; at + 13 <= size; ++at) {
    if (starts_like_pt3_module(data + at, size - at)) return true;
  }
  return false;
}

}  // namespace

bool looks_like_pt3(const uint8_t* data, size_t size) {
  return starts_like_pt3_module(data, size);
}

const char* read_pt3(const uint8_t* data, size_t size, TuneRecording& recording) {
  if (!looks_like_pt3(data, size)) return "wrong magic, not \"ProTracker 3.\"";
  if (size < pt3_header_bytes + 1) return "shorter than a PT3 header";
  Pt3Replay replay(data, size);
  TuneRecording tune;
  record_replay(replay, tune);
  if (replay.damaged()) return "PT3 module whose pointers lead past the end of the file";
  if (tune.frame_count == 0) return "PT3 module without a row to play";
  ModuleBytes texts(data, size);
  tune.title = texts.text(name_at, text_chars);
  tune.credit = texts.text(author_at, text_chars);
  tune.loop_frame =
      replay.loop_frame() < tune.frame_count ? static_cast<uint16_t>(replay.loop_frame()) : 0;
  if (holds_second_module(data, size)) {
    tune.notice = "TurboSound: plays the first of its two modules";
  }
  tune.setup.clock_hz = zx_spectrum_chip_hz;
  tune.setup.volumes = ChipVolumes::ay;  // the Spectrum's AY-3-8912
  recording = std::move(tune);
  return nullptr;
}

}  // namespace volmira
