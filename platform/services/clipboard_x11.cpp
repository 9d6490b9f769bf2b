// How much text the X11 clipboard holds, asked of its owner on a connection of our own.
//
// SDL takes the clipboard's text in one piece only. An owner with a large text (a few megabytes
// from a terminal or an editor) hands it over in increments (the INCR protocol), and SDL then
// reports no text at all; asked here, the owner's first answer says how large the text is.
// The X11 headers stay in this file: their macros (None, Bool, Status...) would clash elsewhere.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

#include "platform/services/clipboard_x11.h"

namespace plat::detail {

size_t X11ClipboardTextSize() {
  const char* name = std::getenv("DISPLAY");
  if (!name || !*name) return 0;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return 0;
  const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  const Atom incr = XInternAtom(display, "INCR", False);
  const Atom property = XInternAtom(display, "XQ_CLIPBOARD_SIZE", False);
  size_t size = 0;
  if (XGetSelectionOwner(display, clipboard) != None) {
    const Window window =
        XCreateSimpleWindow(display, DefaultRootWindow(display), -10, -10, 1, 1, 0, 0, 0);
    XConvertSelection(display, clipboard, utf8, property, window, CurrentTime);
    XFlush(display);
    // The owner answers at once or not at all; a second is what SDL waits too.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    XEvent event{};
    bool answered = false;
    while (!answered && std::chrono::steady_clock::now() < until) {
      while (!answered && XPending(display) > 0) {
        XNextEvent(display, &event);
        answered = event.type == SelectionNotify && event.xselection.requestor == window;
      }
      if (answered) break;
      pollfd fd{ConnectionNumber(display), POLLIN, 0};
      poll(&fd, 1, 20);
    }
    if (answered && event.xselection.property != None) {
      Atom type = None;
      int format = 0;
      unsigned long items = 0, after = 0;
      unsigned char* data = nullptr;
      if (XGetWindowProperty(display, window, property, 0, 1, True, AnyPropertyType, &type, &format,
                             &items, &after, &data) == Success) {
        if (type == incr) {
          // The owner's lower bound of the whole; at least one byte, since it sends increments.
          long bound = 0;
          if (data && items > 0 && format == 32) std::memcpy(&bound, data, sizeof bound);
          size = bound > 0 ? static_cast<size_t>(bound) : 1;
        } else if (type != None) {
          size = items * static_cast<unsigned long>(format / 8) + after;
        }
      }
      if (data) XFree(data);
    }
    XDestroyWindow(display, window);
  }
  XCloseDisplay(display);
  return size;
}

}  // namespace plat::detail
