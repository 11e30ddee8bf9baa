// qp_close_window WINDOW-ID: asks an X window to close the way a window
// manager's close button does, with a WM_DELETE_WINDOW message, so a test
// can close a program's window on an X server that has no window manager.
// Exit codes: 0 sent, 1 no display or no such window, 2 bad arguments.
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

namespace {

bool failed = false;

int NoteError(Display*, XErrorEvent*) {
  failed = true;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  char* end = nullptr;
  const unsigned long id = argc == 2 ? std::strtoul(argv[1], &end, 0) : 0;
  if (argc != 2 || !end || *end != '\0' || id == 0) {
    std::fprintf(stderr, "usage: qp_close_window WINDOW-ID\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "qp_close_window: cannot open the display\n");
    return 1;
  }
  XSetErrorHandler(NoteError);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = static_cast<Window>(id);
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, static_cast<Window>(id), False, NoEventMask, &event);
  XSync(display, False);  // a bad window id is reported here
  XCloseDisplay(display);
  if (failed) std::fprintf(stderr, "qp_close_window: no window %s\n", argv[1]);
  return failed ? 1 : 0;
}
