#include "hosts/x11/x_monitor_cover.h"

#include <X11/Xlib.h>

#include <chrono>
#include <thread>

namespace spin {

void XMonitorCover::take(_XDisplay* display, unsigned long window, std::uint64_t nowMs) {
  display_ = display;
  window_ = window;
  held_ = false;
  raiseDue_ = false;
  lastTryMs_ = nowMs + kGrabPatienceMs;
  nextTryMs_ = nowMs;
  nextRaiseMs_ = nowMs;
  // Whether anything covers the window comes as visibility events; the
  // events the window's toolkit asked for stay asked.
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display, window, &attributes) != 0) {
    XSelectInput(display, window, attributes.your_event_mask | VisibilityChangeMask);
  }
  refocus();
  keep(nowMs);
}

void XMonitorCover::noteEvent(const _XEvent& event) {
  if (display_ != nullptr && event.type == VisibilityNotify &&
      event.xvisibility.window == window_ && event.xvisibility.state != VisibilityUnobscured) {
    raiseDue_ = true;
  }
}

void XMonitorCover::keep(std::uint64_t nowMs) {
  if (display_ == nullptr) return;
  if (raiseDue_ && nowMs >= nextRaiseMs_) {
    raiseDue_ = false;
    nextRaiseMs_ = nowMs + kRaiseEveryMs;
    XRaiseWindow(display_, window_);
  }
  if (held_ || nowMs < nextTryMs_ || nextTryMs_ > lastTryMs_) return;
  held_ = grab();
  nextTryMs_ = nowMs + kGrabRetryMs;
  // The focus may have moved while another client held the keyboard.
  if (held_) refocus();
}

void XMonitorCover::refocus() {
  // The focus tells SDL the window has the keys (without it SDL makes no
  // text of them), and brings them while nobody grabs the keyboard.
  if (display_ != nullptr) XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
}

bool XMonitorCover::grab() {
  // owner_events: keys go to the window as they would with the focus.
  return XGrabKeyboard(display_, window_, True, GrabModeAsync, GrabModeAsync, CurrentTime) ==
         GrabSuccess;
}

void XMonitorCover::release() {
  if (display_ != nullptr && held_) {
    XUngrabKeyboard(display_, CurrentTime);
    XFlush(display_);
  }
  display_ = nullptr;
  window_ = 0;
  held_ = false;
}

void XMonitorCover::letManagerIn(_XDisplay* display, unsigned long window, bool managed) {
  // A window manager puts an unmapped window back on the root only when it
  // gets round to it; mapped before, it would show in the old frame.
  if (!managed) waitForRoot(display, window);
  XSetWindowAttributes attributes{};
  attributes.override_redirect = managed ? False : True;
  XChangeWindowAttributes(display, window, CWOverrideRedirect, &attributes);
}

void XMonitorCover::waitForRoot(_XDisplay* display, unsigned long window) {
  for (int round = 0; round < kRootRounds; ++round) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) return;
    if (children != nullptr) XFree(children);
    if (parent == root) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(kRootWaitMs));
  }
}

void XMonitorCover::moveTo(_XDisplay* display, unsigned long window, int x, int y) {
  XMoveWindow(display, window, x, y);
}

}  // namespace spin
