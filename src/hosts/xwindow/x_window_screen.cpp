/*
 * Draws over its own X connection into a window that belongs to another client. open must succeed
 * first; then pump passes size changes and exposures on to the picture, and show draws it. Both
 * set gone_ once the window is destroyed or an X error says it is bad, and from then on both
 * return without doing anything.
 */
#include "hosts/xwindow/x_window_screen.h"

#include <X11/Xlib.h>
#include <poll.h>

#include <array>
#include <cstdio>

#include "hosts/x11/x_errors.h"

namespace spin {
namespace {

std::string hexId(unsigned long id) {
  std::array<char, 24> text{};
  // The longest text, "0x" with 16 digits and the final zero, takes 19 of the 24 bytes.
  std::snprintf(text.data(), text.size(), "0x%lx", id);
  return text.data();
}

}  // namespace

struct XWindowScreen::X {
  ::Display* display = nullptr;
  Window window = 0;
};

XWindowScreen::XWindowScreen(ScaleMode mode, std::size_t mostFills)
    : x_(std::make_unique<X>()), mode_(mode), picture_(mostFills) {}

XWindowScreen::~XWindowScreen() {
  close();
}

bool XWindowScreen::open(const ForeignWindowTarget& target, std::string& error) {
  x_->display = XOpenDisplay(nullptr);
  if (x_->display == nullptr) {
    const char* name = XDisplayName(nullptr);
    error = std::string("cannot open the display \"") + (name == nullptr ? "" : name) + "\"";
    return false;
  }
  // Must come before the first request that names the window: Xlib's default handler would end the
  // process on a bad id.
  noteXErrors();
  x_->window = target.rootWindow ? DefaultRootWindow(x_->display) : target.id;
  XWindowAttributes attributes{};
  const Status got = XGetWindowAttributes(x_->display, x_->window, &attributes);
  if (syncAndTakeXError(x_->display) != Success || got == 0) {
    error = "there is no window " + hexId(x_->window);
    return false;
  }
  if (!picture_.open(x_->display, x_->window, mode_)) {
    error = "cannot draw in window " + hexId(x_->window) + ": its visual is not true colour";
    return false;
  }
  // Its size and its end; keys and buttons stay with the owner.
  XSelectInput(x_->display, x_->window, StructureNotifyMask | ExposureMask);
  // XSelectInput gets no reply, so a refusal shows only after a round trip to the server.
  if (syncAndTakeXError(x_->display) != Success) {
    error = "cannot draw in window " + hexId(x_->window);
    return false;
  }
  // ConfigureNotify reports only later changes, so the first size has to come from the attributes.
  picture_.resize(attributes.width, attributes.height);
  return true;
}

void XWindowScreen::close() {
  if (x_->display == nullptr) return;
  // The picture lets go of what it has on the connection while that is still open.
  picture_.close();
  XCloseDisplay(x_->display);
  x_->display = nullptr;
}

void XWindowScreen::pump(int timeoutMs) {
  if (x_->display == nullptr || gone_) return;
  // Events Xlib has already queued do not make the socket readable: without this check poll could
  // sleep the full timeout with events at hand.
  if (timeoutMs > 0 && XPending(x_->display) == 0) {
    pollfd connection{ConnectionNumber(x_->display), POLLIN, 0};
    poll(&connection, 1, timeoutMs);
  }
  while (XPending(x_->display) > 0) {
    XEvent event;
    XNextEvent(x_->display, &event);
    switch (event.type) {
      case ConfigureNotify:
        if (event.xconfigure.window == x_->window) {
          picture_.resize(event.xconfigure.width, event.xconfigure.height);
        }
        break;
      case Expose:
        picture_.markDirty();
        break;
      case DestroyNotify:
        if (event.xdestroywindow.window == x_->window) gone_ = true;
        break;
      default:
        picture_.noteEvent(event);
        break;
    }
  }
  if (lastXError() == BadWindow || lastXError() == BadDrawable) gone_ = true;
}

void XWindowScreen::show(const EmulatedDisplay& display) {
  if (x_->display == nullptr || gone_) return;
  const int error = picture_.show(display);
  // Other errors leave the window in use, and the next show tries again.
  if (error == BadWindow || error == BadDrawable) gone_ = true;
}

void XWindowScreen::waitUntilDrawn() {
  // False keeps the events that arrive meanwhile in the queue, for pump to read.
  if (x_->display != nullptr) XSync(x_->display, False);
}

}  // namespace spin
