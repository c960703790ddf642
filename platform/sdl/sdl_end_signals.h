#pragma once

namespace volmira::end_signals {

// From now on SIGTERM, SIGINT and SIGHUP end the desktop program with status 0 at
// any moment: at once while no message loop reads them (a start-up held up by the
// window system, the sound server or the bus), and once the loop reads them as a
// close message at its next turn, or at once should it not end within
// loop_grace_seconds. SDL is kept from catching them itself.
void install();

inline constexpr unsigned loop_grace_seconds = 10;

// For the message loop, from its first turn on: whether an end signal came since
// the last call.
bool take();

}  // namespace volmira::end_signals
