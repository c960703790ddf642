// AY files in the builds without the Z80 emulation library: recognised, and refused.
#include "player/import/ay_machine.h"

namespace volmira {

struct AyMachine::Cpu {};

bool ay_machine_available() {
  return false;
}

AyMachine::AyMachine() = default;
AyMachine::~AyMachine() = default;
void AyMachine::start(const uint8_t*, const AySong&, const AyTiming&) {}
void AyMachine::run_frame(AyPortWrites&) {}
bool AyMachine::wrote_zx_ports() const {
  return false;
}
bool AyMachine::wrote_cpc_ports() const {
  return false;
}

bool AyMachine::played_beeper() const {
  return false;
}

}  // namespace volmira
