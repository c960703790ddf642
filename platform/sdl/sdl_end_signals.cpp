#include "platform/sdl/sdl_end_signals.h"

#include <SDL.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>

namespace volmira::end_signals {
namespace {

// Written by the handlers, which may only touch lock-free atomics.
std::atomic<bool> loop_reads{false};
std::atomic<bool> received{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void on_end_signal(int) {
  if (!loop_reads.load()) _exit(0);
  received.store(true);
  alarm(loop_grace_seconds);
}

void on_grace_over(int) {
  _exit(0);
}

void handle(int signal_number, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  // The other threads' calls go on where the signal found them.
  action.sa_flags = SA_RESTART;
  sigaction(signal_number, &action, nullptr);
}

}  // namespace

void install() {
  // SDL would otherwise turn SIGTERM and SIGINT into a quit event, which nothing
  // reads before the loop runs.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  for (const int signal_number : {SIGTERM, SIGINT, SIGHUP}) handle(signal_number, on_end_signal);
  handle(SIGALRM, on_grace_over);
}

bool take() {
  loop_reads.store(true);
  return received.exchange(false);
}

}  // namespace volmira::end_signals
