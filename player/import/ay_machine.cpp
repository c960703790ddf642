#include "player/import/ay_machine.h"

#include <z80ex/z80ex.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace volmira {

namespace {

constexpr uint8_t ret = 0xc9, rst_38 = 0xff, ei = 0xfb, jp = 0xc3;
constexpr uint16_t interrupt_entry = 0x0038;
constexpr Z80_REG_T z80_registers[] = {regAF,  regBC,  regDE, regHL, regAF_,  regBC_,
                                       regDE_, regHL_, regIX, regIY, regPC,   regSP,
                                       regI,   regR,   regR7, regIM, regIFF1, regIFF2};
constexpr size_t pc_at = 10;
static_assert(z80_registers[pc_at] == regPC);

}  // namespace

struct AyMachine::Cpu : AyPorts {
  Z80EX_CONTEXT* z80 = nullptr;
  std::array<uint8_t, ay_memory_bytes> memory{};
  AyTiming timing = zx_spectrum_128_timing;
  AyPortWrites* writes = nullptr;
  uint32_t frame_tstate = 0;  // T-states of the frame before the instruction under way
  uint32_t carried = 0;       // T-states the last frame's last instruction ran past its end
  bool interrupted = false;   // the frame's interrupt was taken, and no instruction run since

  uint32_t now() const { return frame_tstate + static_cast<uint32_t>(z80ex_op_tstate(z80)); }

  void write_chip(uint8_t value) {
    if (selected >= ay_chip_registers) return;
    registers[selected] = value;
    if (writes) writes->write(now(), selected, value);
  }

  void write_port(uint16_t port, uint8_t value) {
    const uint8_t high = port >> 8;
    zx_ports = zx_ports || high == 0xff || high == 0xbf;
    cpc_ports = cpc_ports || high == 0xf4 || high == 0xf6;
    if (timing.amstrad_ports) {
      write_cpc_port(high, value);
    } else {
      write_zx_port(port, value);
    }
  }

  // The ZX Spectrum 128 decodes A15, A14 and A1: 11.. ..0. selects, 10.. ..0. writes;
  // the ULA takes every even port, its bit 4 the beeper's.
  void write_zx_port(uint16_t port, uint8_t value) {
    if ((port & 1) == 0) {
      beeper_moved = beeper_moved || (value & 0x10) != beeper;
      beeper = value & 0x10;
    }
    if ((port & 0xc002) == 0xc000) selected = value & 0x0f;
    if ((port & 0xc002) == 0x8000) write_chip(value);
  }

  // The CPC's PPI: port A (0xF4) latches the data, port C (0xF6) selects (bits 7-6
  // 11) or writes (10) it.
  void write_cpc_port(uint8_t high, uint8_t value) {
    if (high == 0xf4) cpc_latch = value;
    if (high == 0xf6 && (value & 0xc0) == 0xc0) selected = cpc_latch & 0x0f;
    if (high == 0xf6 && (value & 0xc0) == 0x80) write_chip(cpc_latch);
  }

  uint8_t read_port(uint16_t port) const {
    if (!timing.amstrad_ports && (port & 0xc002) == 0xc000 && selected < ay_chip_registers) {
      return registers[selected];
    }
    return 0xff;
  }
};

namespace {

Z80EX_BYTE read_memory(Z80EX_CONTEXT*, Z80EX_WORD address, int, void* cpu) {
  return static_cast<AyMachine::Cpu*>(cpu)->memory[address];
}
void write_memory(Z80EX_CONTEXT*, Z80EX_WORD address, Z80EX_BYTE value, void* cpu) {
  static_cast<AyMachine::Cpu*>(cpu)->memory[address] = value;
}
Z80EX_BYTE read_port(Z80EX_CONTEXT*, Z80EX_WORD port, void* cpu) {
  return static_cast<AyMachine::Cpu*>(cpu)->read_port(port);
}
void write_port(Z80EX_CONTEXT*, Z80EX_WORD port, Z80EX_BYTE value, void* cpu) {
  static_cast<AyMachine::Cpu*>(cpu)->write_port(port, value);
}
// The data bus floats high while the CPU reads an interrupt vector.
Z80EX_BYTE read_interrupt_vector(Z80EX_CONTEXT*, void*) {
  return 0xff;
}

void put_u16(std::array<uint8_t, ay_memory_bytes>& memory, size_t at, uint16_t value) {
  memory[at] = static_cast<uint8_t>(value & 0xff);
  memory[at + 1] = static_cast<uint8_t>(value >> 8);
}

// The player at 0x0000: DI; CALL init; then for ever IM 2; EI; HALT; JR back, or,
// with an interrupt routine, IM 1; EI; HALT; CALL interrupt; JR back.
void put_player(std::array<uint8_t, ay_memory_bytes>& memory, uint16_t init, uint16_t interrupt) {
  const std::array<uint8_t, 4> start = {0xf3, 0xcd, 0, 0};
  std::copy(start.begin(), start.end(), memory.begin());
  put_u16(memory, 2, init);
  if (interrupt == 0) {
    const std::array<uint8_t, 6> loop = {0xed, 0x5e, 0xfb, 0x76, 0x18, 0xfa};
    std::copy(loop.begin(), loop.end(), memory.begin() + 4);
  } else {
    const std::array<uint8_t, 9> loop = {0xed, 0x56, 0xfb, 0x76, 0xcd, 0, 0, 0x18, 0xf7};
    std::copy(loop.begin(), loop.end(), memory.begin() + 4);
    put_u16(memory, 9, interrupt);
  }
}

}  // namespace

AyMachine::AyMachine() : cpu_(std::make_unique<Cpu>()) {
  Cpu* cpu = cpu_.get();
  cpu->z80 = z80ex_create(read_memory, cpu, write_memory, cpu, volmira::read_port, cpu,
                          volmira::write_port, cpu, read_interrupt_vector, cpu);
}

AyMachine::~AyMachine() {
  z80ex_destroy(cpu_->z80);
}

void AyMachine::start(const uint8_t* file, const AySong& song, const AyTiming& timing) {
  Cpu& cpu = *cpu_;
  auto& memory = cpu.memory;
  std::fill(memory.begin(), memory.begin() + 0x0100, ret);
  std::fill(memory.begin() + 0x0100, memory.begin() + 0x4000, rst_38);
  std::fill(memory.begin() + 0x4000, memory.end(), 0);
  memory[interrupt_entry] = ei;
  const uint16_t init = song.init != 0 ? song.init : song.blocks.front().address;
  put_player(memory, init, song.interrupt);
  for (const AyBlock& block : song.blocks) {
    std::memcpy(memory.data() + block.address, file + block.offset, block.length);
  }
  Z80EX_CONTEXT* z80 = cpu.z80;
  z80ex_reset(z80);
  const uint16_t pair = static_cast<uint16_t>(song.register_high << 8 | song.register_low);
  for (const Z80_REG_T reg :
       {regAF, regBC, regDE, regHL, regAF_, regBC_, regDE_, regHL_, regIX, regIY}) {
    z80ex_set_reg(z80, reg, pair);
  }
  z80ex_set_reg(z80, regSP, song.stack);
  z80ex_set_reg(z80, regPC, 0);
  z80ex_set_reg(z80, regI, 3);
  z80ex_set_reg(z80, regIM, 0);
  z80ex_set_reg(z80, regIFF1, 0);
  z80ex_set_reg(z80, regIFF2, 0);
  cpu.timing = timing;
  cpu.carried = 0;
  cpu.interrupted = false;
  static_cast<AyPorts&>(cpu) = AyPorts{};
}

void AyMachine::run_frame(AyPortWrites& writes) {
  take_interrupt();
  run_rest_of_frame(writes);
}

// The interrupt writes no port: the bus gives RST 38h in mode 0.
void AyMachine::take_interrupt() {
  Cpu& cpu = *cpu_;
  const auto tstates = static_cast<uint32_t>(z80ex_int(cpu.z80));
  cpu.frame_tstate = cpu.carried + tstates;
  cpu.interrupted = tstates != 0;
}

void AyMachine::run_rest_of_frame(AyPortWrites& writes) {
  Cpu& cpu = *cpu_;
  Z80EX_CONTEXT* z80 = cpu.z80;
  const uint32_t frame = cpu.timing.frame_tstates;
  cpu.writes = &writes;
  cpu.interrupted = false;
  while (cpu.frame_tstate < frame) {
    const int tstates = z80ex_step(z80);
    cpu.frame_tstate += static_cast<uint32_t>(tstates);
    // A halted CPU waits for the next frame's interrupt: nothing happens until then.
    // HALT takes 4 T-states, so only such a step can have halted it.
    if (tstates == 4 && z80ex_doing_halt(z80)) {
      cpu.frame_tstate = std::max(cpu.frame_tstate, frame);
      break;
    }
  }
  cpu.carried = cpu.frame_tstate - frame;
  cpu.writes = nullptr;
}

// An interrupt taken leaves no HALT, prefix or EI pending, and z80ex's hidden
// MEMPTR equal to PC: every mode's entry (RST 38h, or the jump through the vector)
// sets both alike. So the registers it shows are the whole CPU.
bool AyMachine::save_state(AyMachineState& state) const {
  const Cpu& cpu = *cpu_;
  if (!cpu.interrupted) return false;
  for (size_t r = 0; r < state.z80.size(); ++r)
    state.z80[r] = z80ex_get_reg(cpu.z80, z80_registers[r]);
  state.memory = cpu.memory;
  state.frame_tstate = cpu.frame_tstate;
  state.ports = cpu;
  return true;
}

// A reset clears what the registers do not show; a JP to the saved PC then sets
// MEMPTR, which no call of z80ex's sets, before the memory and registers are put back.
void AyMachine::restore_state(const AyMachineState& state) {
  Cpu& cpu = *cpu_;
  Z80EX_CONTEXT* z80 = cpu.z80;
  z80ex_reset(z80);
  cpu.writes = nullptr;
  cpu.memory[0] = jp;
  put_u16(cpu.memory, 1, state.z80[pc_at]);
  z80ex_step(z80);
  cpu.memory = state.memory;
  for (size_t r = 0; r < state.z80.size(); ++r) z80ex_set_reg(z80, z80_registers[r], state.z80[r]);
  cpu.frame_tstate = state.frame_tstate;
  static_cast<AyPorts&>(cpu) = state.ports;
  cpu.interrupted = true;
}

bool AyMachine::wrote_zx_ports() const {
  return cpu_->zx_ports;
}
bool AyMachine::wrote_cpc_ports() const {
  return cpu_->cpc_ports;
}

bool AyMachine::played_beeper() const {
  return cpu_->beeper_moved;
}

}  // namespace volmira
