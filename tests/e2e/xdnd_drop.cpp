// xdnd_drop: drops files on an X window as a file manager does, through the XDND
// protocol (version 5): enter, position, the target's status, drop, the selection
// handed over as a text/uri-list, and the target's finished message.
//
//   xdnd_drop WINDOW FILE...
//
// WINDOW is the target's id as xdotool prints it. Exits 0 once the target has
// taken the drop, 1 when it refuses it or does not answer within 10 s.

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

namespace {

struct Atoms {
  Atom aware, enter, position, status, drop, finished, selection, action_copy, uri_list;
};

Atoms atoms_of(Display* display) {
  const auto atom = [display](const char* name) { return XInternAtom(display, name, False); };
  return {atom("XdndAware"),     atom("XdndEnter"),      atom("XdndPosition"),
          atom("XdndStatus"),    atom("XdndDrop"),       atom("XdndFinished"),
          atom("XdndSelection"), atom("XdndActionCopy"), atom("text/uri-list")};
}

void send(Display* display, Window target, Atom type, long l0, long l1, long l2, long l3, long l4) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.display = display;
  event.xclient.window = target;
  event.xclient.message_type = type;
  event.xclient.format = 32;
  event.xclient.data.l[0] = l0;
  event.xclient.data.l[1] = l1;
  event.xclient.data.l[2] = l2;
  event.xclient.data.l[3] = l3;
  event.xclient.data.l[4] = l4;
  XSendEvent(display, target, False, NoEventMask, &event);
  XFlush(display);
}

// "file://" and the absolute path, its bytes outside the unreserved ones escaped.
std::string file_uri(const std::string& path) {
  const std::string absolute = std::filesystem::absolute(path).string();
  std::string uri = "file://";
  for (const unsigned char c : absolute) {
    if (std::isalnum(c) || std::string("/-._~").find(static_cast<char>(c)) != std::string::npos) {
      uri += static_cast<char>(c);
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      uri += escaped;
    }
  }
  return uri;
}

// The drop's data, handed to the target that asks for it.
void answer_request(Display* display, const XSelectionRequestEvent& request, Atom uri_list,
                    const std::string& uris) {
  XEvent reply{};
  reply.xselection.type = SelectionNotify;
  reply.xselection.display = display;
  reply.xselection.requestor = request.requestor;
  reply.xselection.selection = request.selection;
  reply.xselection.target = request.target;
  reply.xselection.time = request.time;
  reply.xselection.property = None;
  if (request.target == uri_list) {
    XChangeProperty(display, request.requestor, request.property, uri_list, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(uris.data()),
                    static_cast<int>(uris.size()));
    reply.xselection.property = request.property;
  }
  XSendEvent(display, request.requestor, False, NoEventMask, &reply);
  XFlush(display);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("usage: xdnd_drop WINDOW FILE...\n", stderr);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fputs("xdnd_drop: no X display\n", stderr);
    return 1;
  }
  const Window target = std::strtoul(argv[1], nullptr, 0);
  std::string uris;
  for (int i = 2; i < argc; ++i) uris += file_uri(argv[i]) + "\r\n";
  const Atoms atoms = atoms_of(display);
  const Window source =
      XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  XSetSelectionOwner(display, atoms.selection, source, CurrentTime);

  // Over the middle of the target, in root coordinates.
  XWindowAttributes attributes;
  XGetWindowAttributes(display, target, &attributes);
  int x = 0, y = 0;
  Window child;
  XTranslateCoordinates(display, target, DefaultRootWindow(display), attributes.width / 2,
                        attributes.height / 2, &x, &y, &child);
  send(display, target, atoms.enter, static_cast<long>(source), 5L << 24,
       static_cast<long>(atoms.uri_list), 0, 0);
  send(display, target, atoms.position, static_cast<long>(source), 0, (x << 16) | y, CurrentTime,
       static_cast<long>(atoms.action_copy));

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  bool dropped = false;
  while (std::chrono::steady_clock::now() < deadline) {
    if (!XPending(display)) {
      struct timespec pause = {0, 10'000'000};
      nanosleep(&pause, nullptr);
      continue;
    }
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == SelectionRequest) {
      answer_request(display, event.xselectionrequest, atoms.uri_list, uris);
    } else if (event.type == ClientMessage && event.xclient.message_type == atoms.status) {
      if (!(event.xclient.data.l[1] & 1)) {
        std::fputs("xdnd_drop: the window refuses the drop\n", stderr);
        return 1;
      }
      if (!dropped) {
        send(display, target, atoms.drop, static_cast<long>(source), 0, CurrentTime, 0, 0);
        dropped = true;
      }
    } else if (event.type == ClientMessage && event.xclient.message_type == atoms.finished) {
      return 0;
    }
  }
  std::fputs("xdnd_drop: no answer from the window\n", stderr);
  return 1;
}
