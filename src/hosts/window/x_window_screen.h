// Drawing into a window another program owns (the screen saver daemon's
// window, the preview pane of its settings dialog), with plain Xlib and
// shared-memory images: SDL follows neither the size of such a window nor
// its destruction. The picture is fit as in our own window: 4:3,
// letterboxed, whole factors written straight into the image, other sizes
// stretched smoothly. No keys are read: the window's owner holds them.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hosts/window/changed_parts.h"
#include "hosts/window/foreign_window.h"
#include "hosts/window/picture_writer.h"
#include "hosts/window/smooth_stretch.h"
#include "hosts/window/window_fit.h"
#include "machine/display/emulated_display.h"

namespace spin {

class XWindowScreen {
 public:
  XWindowScreen();
  ~XWindowScreen();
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
  // Shows the display when it or the window changed since the last time.
  void show(const EmulatedDisplay& display);

 private:
  bool makeImage(int width, int height);
  void freeImage();
  IndexPicture pictureOf(const EmulatedDisplay& display);
  FitRect writePart(const IndexPicture& picture, const FitRect& part, const ScreenFit& fit,
                    std::uint8_t* out, int pitch);
  void stretchSmoothly(const IndexPicture& picture, const ScreenFit& fit,
                       const std::array<std::uint32_t, 16>& colours, std::uint8_t* area, int pitch,
                       bool keep);
  std::uint32_t colourOf(const Rgb& rgb) const;
  // Hands a rectangle of the image to the window; finishPuts waits until
  // the server has read them all, false on an error (the window gone).
  void put(const FitRect& rect);
  bool finishPuts();

  // The connection, the window and the image: Xlib's names stay in the
  // source file (its Display and macros clash with ours).
  struct X;
  std::unique_ptr<X> x_;
  int width_ = 0, height_ = 0;  // of the window
  bool gone_ = false;
  bool dirty_ = true;
  ScreenFit shownFit_;
  bool shownOnce_ = false;
  std::vector<std::uint8_t> indices_;
  std::vector<SmoothStretch::Span> spans_;  // the ink of each source row
  ChangedParts parts_;
  PictureWriter writer_;
  SmoothStretch stretch_;
};

}  // namespace spin
