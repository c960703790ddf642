#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "player/ay_file.h"

namespace volmira {

// The machine an AY file's code was written for: its CPU clock, the T-states of
// one 50 Hz frame, its sound chip's clock, and whose ports the chip sits on.
struct AyTiming {
  uint32_t cpu_hz;
  uint32_t frame_tstates;
  uint32_t chip_hz;
  bool amstrad_ports;
};
// The ZX Spectrum 128: 3.5469 MHz, 70908 T-states a frame, the chip at half the CPU's clock.
constexpr AyTiming zx_spectrum_128_timing{3546900, 70908, 1773450, false};
// The Amstrad CPC: 4 MHz, the chip at 1 MHz.
constexpr AyTiming amstrad_cpc_timing{4000000, 80000, 1000000, true};

// Takes the chip writes of a frame as the Z80 makes them, each with its T-state
// from the frame's start, in rising order.
class AyPortWrites {
 public:
  virtual void write(uint32_t tstate, uint8_t reg, uint8_t value) = 0;

 protected:
  ~AyPortWrites() = default;
};

constexpr size_t ay_memory_bytes = 65536;
constexpr int ay_chip_registers = 16;

// What the machine's ports hold: the register selected, the CPC's PPI latch, the
// chip's registers as last written, whose ports the code has written, and the beeper.
struct AyPorts {
  uint8_t selected = 0, cpc_latch = 0;
  std::array<uint8_t, ay_chip_registers> registers{};
  bool zx_ports = false, cpc_ports = false;
  uint8_t beeper = 0;  // the speaker bit last written to the ULA
  bool beeper_moved = false;
};

// All that the rest of a song depends on, taken between a frame's interrupt, once
// the CPU has taken it, and the frame's first instruction: the Z80's registers (in
// z80ex's order of them), its memory, the frame's T-states so far and the ports.
struct AyMachineState {
  std::array<uint16_t, 18> z80;
  std::array<uint8_t, ay_memory_bytes> memory;
  uint32_t frame_tstate;
  AyPorts ports;
};

// A Z80 with 64 KiB of memory and the sound chip's ports, running one song of an
// AY file frame by frame as the file's format lays it out: memory filled (RET in
// 0x0000-0x00FF, RST 38h up to 0x3FFF, 0 above, EI at 0x0038), a small player at
// 0x0000 that calls the song's init and then, each interrupt, its interrupt routine
// (or, without one, runs in interrupt mode 2 as the init set it up), the song's
// blocks over it, every register pair from the song's high and low byte, and the
// stack. Each frame starts with an interrupt and runs for the frame's T-states
// whatever the code does, so no routine can hold the player longer. The writes
// to the ZX Spectrum 128's ports (0xFFFD selects a register, 0xBFFD writes it), or
// on the Amstrad CPC to its PPI's (0xF4 latches, 0xF6 selects or writes), go to the
// chip. No memory is allocated once it is made.
class AyMachine {
 public:
  AyMachine();
  ~AyMachine();
  AyMachine(const AyMachine&) = delete;
  AyMachine& operator=(const AyMachine&) = delete;

  // Sets the machine up for `song` of the file whose bytes are at `file`, at `timing`.
  void start(const uint8_t* file, const AySong& song, const AyTiming& timing);
  void run_frame(AyPortWrites& writes);
  // run_frame in its two steps: the frame's interrupt, then the rest of the frame.
  void take_interrupt();
  void run_rest_of_frame(AyPortWrites& writes);
  // Between the two steps, when the CPU took the interrupt: saves the state that
  // restore_state gives back, after which run_rest_of_frame goes on as it would
  // have. False, with nothing saved, when it did not take it (interrupts off, or an
  // instruction just begun): the Z80 then holds state that z80ex does not show.
  bool save_state(AyMachineState& state) const;
  void restore_state(const AyMachineState& state);
  // Which machine's ports the code has written since it started, by their high
  // byte: the ZX Spectrum's 0xFF and 0xBF, the CPC's 0xF4 and 0xF6.
  bool wrote_zx_ports() const;
  bool wrote_cpc_ports() const;
  // Whether the code has moved the ZX Spectrum's beeper (bit 4 of the ULA's even
  // ports), which the machine does not emulate.
  bool played_beeper() const;

  struct Cpu;

 private:
  std::unique_ptr<Cpu> cpu_;
};

}  // namespace volmira
