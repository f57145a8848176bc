// A window-sized image of 32-bit pixels that a window of true colour is
// drawn from: in memory shared with the X server when it is local (a put
// then costs no copy over the connection), else in plain memory sent with
// each put.
#pragma once

#include <cstdint>
#include <memory>

#include "hosts/screen/screen_fit.h"
#include "machine/display/emulated_display.h"

struct _XDisplay;

namespace spin {

class XImageBuffer {
 public:
  XImageBuffer();
  ~XImageBuffer();
  XImageBuffer(const XImageBuffer&) = delete;
  XImageBuffer& operator=(const XImageBuffer&) = delete;

  // For window on display, both outliving this; false when its visual is
  // not true colour with one byte a channel.
  bool open(_XDisplay* display, unsigned long window);
  void close();
  // Makes the image width x height, its pixels unset; false when none can
  // be made (none is made for an empty size).
  bool resize(int width, int height);
  bool ready() const;
  int width() const;
  int height() const;
  std::uint8_t* pixels();
  int pitch() const;
  // The pixel of a colour in the window's visual.
  std::uint32_t pixelOf(const Rgb& rgb) const;
  // Queues the image's rectangle for the same place in the window; the
  // image must not be written again before the connection is synced.
  void put(const FitRect& rect);

 private:
  void freeImage();

  // Xlib's names stay in the source file (its Display clashes with ours).
  struct X;
  std::unique_ptr<X> x_;
};

}  // namespace spin
