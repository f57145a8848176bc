// Drawing into a window another program owns (the screen saver daemon's
// window, the preview pane of its settings dialog), with plain Xlib and
// shared-memory images: SDL follows neither the size of such a window nor
// its destruction. The picture is fit as in our own window: 4:3,
// letterboxed, whole factors written straight into the image, other sizes
// stretched smoothly. A picture of whole factors whose changes are few is
// drawn as filled rectangles instead, one request a colour, as in our own
// window; the image is then written whole again when the picture next goes
// through it. No keys are read: the window's owner holds them.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hosts/screen/change_tracker.h"
#include "hosts/screen/picture_writer.h"
#include "hosts/screen/presentation_policy.h"
#include "hosts/screen/screen.h"
#include "hosts/screen/screen_fit.h"
#include "hosts/screen/smooth_stretch.h"
#include "hosts/x11/x_fills.h"
#include "hosts/x11/x_image.h"
#include "hosts/xwindow/foreign_window.h"
#include "machine/display/emulated_display.h"

namespace spin {

class XWindowScreen final : public Screen {
 public:
  // mostFills: rectangles of one picture drawn as fills at most.
  explicit XWindowScreen(std::size_t mostFills = XFills::kMostRectangles);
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
  const ScreenCounts& counts() const override { return counts_; }

 private:
  FitRect writePart(const IndexPicture& picture, const FitRect& part, const ScreenFit& fit,
                    std::uint8_t* out, int pitch);
  void stretchSmoothly(const IndexPicture& picture, const ScreenFit& fit,
                       const std::array<std::uint32_t, 16>& colours, std::uint8_t* area, int pitch,
                       bool keep);
  // Waits until the server has read the puts and fills, false on an
  // error (the window gone).
  bool finishPuts();
  // Writes the picture into the image as presentation says and puts it.
  void putImage(const IndexPicture& picture, const ScreenFit& fit,
                const std::array<std::uint32_t, 16>& colours, bool wholeWindow,
                Presentation presentation);

  // The connection and the window: Xlib's names stay in the source file
  // (its Display and macros clash with ours).
  struct X;
  std::unique_ptr<X> x_;
  int width_ = 0, height_ = 0;  // of the window
  bool gone_ = false;
  bool dirty_ = true;
  ScreenFit shownFit_;
  bool shownOnce_ = false;
  std::vector<std::uint8_t> indices_;
  std::vector<SmoothStretch::Span> spans_;  // the ink of each source row
  ChangeTracker changes_;
  PresentationPolicy policy_;
  PictureWriter writer_;
  SmoothStretch stretch_;
  std::size_t mostFills_;
  XFills fills_;
  XImageBuffer image_;
  ScreenCounts counts_;
};

}  // namespace spin
