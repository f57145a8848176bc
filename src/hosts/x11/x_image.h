// An image a window of true colour is drawn from, in the window's own
// pixels (two or four bytes each): in memory shared with the X server when
// it is local (a put then costs no copy over the connection), else in
// plain memory sent with each put.
#pragma once

#include <cstdint>
#include <memory>

#include "hosts/screen/screen_fit.h"
#include "hosts/x11/visual_pixels.h"
#include "machine/display/emulated_display.h"

struct _XDisplay;
union _XEvent;

namespace spin {

class XImageBuffer {
 public:
  XImageBuffer();
  ~XImageBuffer();
  XImageBuffer(const XImageBuffer&) = delete;
  XImageBuffer& operator=(const XImageBuffer&) = delete;

  // For window on display, both outliving this; false when its visual is
  // not true colour in pixels of two or four bytes.
  bool open(_XDisplay* display, unsigned long window);
  void close();
  // Makes the image width x height, its pixels unset and their memory not
  // yet taken from the system; false when none can be made (none is made
  // for an empty size).
  bool resize(int width, int height);
  // Takes the memory of a new image's pixels from the system, a few threads
  // at once: each page's first write costs far more than the pixels
  // written to it, and paid a page at a time while a picture is scaled
  // into it, that cost is the larger part of a large first picture.
  void takeMemory();
  bool ready() const;
  int width() const;
  int height() const;
  std::uint8_t* pixels();
  int pitch() const;
  // 2 or 4, once an image is made.
  int bytesPerPixel() const;
  // The window's pixel layout.
  const VisualPixels& layout() const;
  // The server keeps the window's pixels in a store of its own (backing
  // store, as the saver daemon's window has), copies to the screen what
  // each request drew on, and records each request's box in a region whose
  // every union costs as many steps as the boxes so far: there, fewer and
  // larger puts cost it less.
  bool backedWindow() const;
  // Queues the image's rectangle for the window, at (atX, atY) from that
  // place; the image must not be written again before awaitPuts (or a
  // sync of the connection). The last put of a picture asks the server to
  // tell when it has read it (a shared-memory image only).
  void put(const FitRect& rect, int atX = 0, int atY = 0, bool last = false);
  // An event read from the connection: true when it is the server telling
  // that it has read the image for the last put.
  bool noteEvent(const _XEvent& event);
  // Returns once the server has read the image for every put so far: at
  // once when it has told so already, else after a round trip.
  void awaitPuts();

 private:
  void freeImage();

  // Xlib's names stay in the source file (its Display clashes with ours).
  struct X;
  std::unique_ptr<X> x_;
};

}  // namespace spin
