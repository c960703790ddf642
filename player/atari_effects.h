#pragma once

#include <cstdint>
#include <vector>

#include "sound/chip_tune.h"

namespace volmira {

struct TuneRecording;

// How a YM file codes the Atari ST's timer effects in its frames' spare register
// bits. YM4 and YM5: register 1 bits 5-4 name the voice (1 to 3, 0 none) of a SID
// voice timed by register 6 bits 7-5 and register 14, register 3 bits 5-4 that of a
// digidrum timed by register 8 bits 7-5 and register 15. YM6: two effects, each of
// any kind: the first coded in register 1 bits 7-4 and timed by register 6 and 14,
// the second in register 3 and timed by register 8 and 15; bits 5-4 name the voice,
// bits 7-6 the kind (SID voice, digidrum, sinus-SID, sync-buzzer). An effect's
// parameter lies in its voice's volume register: a SID's and a sinus-SID's top
// volume, a drum's number, a buzzer's envelope shape.
enum class EffectCoding : uint8_t { none, ym5, ym6 };

// The effects' kinds, in the order of YM6's two bits.
enum class EffectKind : uint8_t { sid, drum, sinus_sid, buzzer };

// The timer of the effects: the MFP's 2457600 Hz, divided by a prescaler that bits
// 7-5 of the timing register choose (0 stops it) and by the timer count.
inline constexpr uint32_t mfp_clock_hz = 2457600;
inline constexpr uint16_t mfp_prescalers[8] = {0, 4, 10, 16, 50, 64, 100, 200};

// The effects of a YM4, YM5 or YM6 file: their coding, every frame's registers 14
// and 15 (the timer counts: a plane of each), and the digidrums' samples as the
// chip's fixed volumes 0 to 15.
struct AtariEffects {
  EffectCoding coding = EffectCoding::none;
  std::vector<uint8_t> timer_counts;
  std::vector<std::vector<uint8_t>> digidrums;
};

// Plays a recording's effects on the chip as register writes at the timer's times.
// The effects that frame f's registers start sound while its values do, that is
// during frame f + 1 (a frame's values are written at its end): a SID voice turns
// its voice's volume off and on at each tick of its timer, a sinus-SID steps it
// through a sine, a sync-buzzer writes the envelope shape (restarting the
// envelope), a digidrum writes its samples one a tick until it ends, over as many
// frames as it lasts. Timers faster than 50 kHz, more than an Atari ST's interrupts
// kept up with, are slowed to it, and none ticks more often than the chip.
class AtariEffectPlayer {
 public:
  // Writes the effects heard during `frame` (from frame 0 again after a load) and
  // returns the volume registers, one bit each, that a digidrum owns at the frame's
  // end, which the frame's own writes leave alone.
  uint16_t play(const TuneRecording& tune, uint32_t frame, ChipBus& bus);

 private:
  // One effect stream: its voice, parameter and timer, and when it next ticks, in
  // 1 / (the frame rate's frames) of an MFP tick from the frame's start.
  struct Stream {
    bool active = false;
    EffectKind kind = EffectKind::sid;
    uint8_t voice = 0;
    uint8_t parameter = 0;
    uint64_t spacing = 0;
    uint64_t next = 0;
    bool on = true;                                 // a SID voice at its top volume
    uint8_t step = 0;                               // a sinus-SID's place in its sine
    const std::vector<uint8_t>* samples = nullptr;  // a digidrum's
    size_t played = 0;
  };

  void start_effects(const TuneRecording& tune, uint32_t frame);
  static void tick(Stream& stream, uint32_t cycle, ChipBus& bus);

  Stream timers_[2];  // the SID voices, sinus-SIDs and buzzers of the two effects
  Stream drums_[3];   // a digidrum on each voice
};

}  // namespace volmira
