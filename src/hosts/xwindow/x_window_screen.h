// Drawing into a window another program owns (the screen saver daemon's
// window, the preview pane of its settings dialog), with plain Xlib and
// shared-memory images: SDL follows neither the size of such a window nor
// its destruction. The picture is scaled as in our own window (x11's
// XScaledWindow). No keys are read: the window's owner holds them.
#pragma once

#include <memory>
#include <string>

#include "hosts/screen/scale_mode.h"
#include "hosts/screen/screen.h"
#include "hosts/x11/x_scaled_window.h"
#include "hosts/xwindow/foreign_window.h"
#include "machine/display/emulated_display.h"

namespace spin {

class XWindowScreen final : public Screen {
 public:
  // mostFills: rectangles of one picture drawn as fills at most.
  explicit XWindowScreen(ScaleMode mode = kDefaultScaleMode,
                         std::size_t mostFills = XFills::kMostRectangles);
  ~XWindowScreen() override;
  XWindowScreen(const XWindowScreen&) = delete;
  XWindowScreen& operator=(const XWindowScreen&) = delete;

  // Connects to the display and takes the window. False with a one-line
  // reason when there is no display, no such window or no way to draw in it.
  bool open(const ForeignWindowTarget& target, std::string& error);
  void close();
  // Reads the window's events, first waiting up to timeoutMs for one.
  void pump(int timeoutMs);
  // The window was destroyed: nothing can be drawn any more.
  bool gone() const { return gone_; }
  void show(const EmulatedDisplay& display) override;
  // Returns once the server has drawn what show sent (show does not wait:
  // another connection may read the window before that).
  void waitUntilDrawn();
  const ScreenCounts& counts() const override { return picture_.counts(); }
  // Where the picture went in the window, for tests.
  FitRect shownArea() const { return picture_.shownArea(); }

 private:
  // The connection and the window: Xlib's names stay in the source file
  // (its Display and macros clash with ours).
  struct X;
  std::unique_ptr<X> x_;
  ScaleMode mode_;
  bool gone_ = false;
  XScaledWindow picture_;
};

}  // namespace spin
