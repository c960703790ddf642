// A window manager that takes the mapping of every window on the display and never
// maps one, as a stuck one would: it prints "managing" once it holds the display's
// redirection (Xlib's error handler ends it when another manager does), then reads
// and drops every request.
//   withholding_window_manager   (on $DISPLAY)
#include <X11/Xlib.h>

#include <cstdio>

int main() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fputs("withholding_window_manager: no display\n", stderr);
    return 1;
  }
  XSelectInput(display, DefaultRootWindow(display), SubstructureRedirectMask);
  XSync(display, False);
  std::puts("managing");
  std::fflush(stdout);
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
  }
}
