// What a window that covers a monitor without a window manager's help
// needs (override-redirect, as a screen saver's window): no manager gives
// it the keyboard, so it takes the focus and grabs the keyboard itself,
// again now and then while another client still holds a grab; and to
// become an ordinary window again, it lets the manager in. A window mapped
// later (a notification, a dialog) would cover it: it raises itself again.
#pragma once

#include <cstdint>

struct _XDisplay;
union _XEvent;

namespace spin {

class XMonitorCover {
 public:
  // How long a grab held by another client is waited for.
  static constexpr std::uint64_t kGrabPatienceMs = 3000;
  static constexpr std::uint64_t kGrabRetryMs = 50;
  // Raised again at most this often: two covers would otherwise take
  // turns as fast as the server goes.
  static constexpr std::uint64_t kRaiseEveryMs = 100;

  // For the mapped window on display (both outliving this until release);
  // nowMs on any steady clock, the same one keep is given.
  void take(_XDisplay* display, unsigned long window, std::uint64_t nowMs);
  // Tries the grab again when it is due and not held yet, and raises the
  // window when another covered it.
  void keep(std::uint64_t nowMs);
  // An event of the window's connection: whether the window was covered.
  void noteEvent(const _XEvent& event);
  // Takes the focus back (another client took it).
  void refocus();
  // Gives the keyboard back.
  void release();

  // Whether window managers handle the window from its next mapping on.
  static void letManagerIn(_XDisplay* display, unsigned long window, bool managed);
  // Moves the window's corner to x, y of the root window, whatever frame
  // a window manager gave it before.
  static void moveTo(_XDisplay* display, unsigned long window, int x, int y);

 private:
  bool grab();
  // Waits (a while at most) until the window is a child of the root.
  static void waitForRoot(_XDisplay* display, unsigned long window);
  static constexpr int kRootRounds = 100, kRootWaitMs = 5;

  _XDisplay* display_ = nullptr;
  unsigned long window_ = 0;
  bool held_ = false, raiseDue_ = false;
  std::uint64_t nextTryMs_ = 0, lastTryMs_ = 0, nextRaiseMs_ = 0;
};

}  // namespace spin
