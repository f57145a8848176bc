// The changed pixels of a picture drawn with X requests instead of an
// image, in a window SDL opened through X11 or in a window of another
// program reached through an Xlib connection of our own: each colour's
// changed pixels as filled rectangles, one foreground and one fill request
// a colour, as drawing programs of the X11 saver collection do. Handing an
// image over costs the X server a copy of every pixel; a fill costs it
// little more than its rectangles.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

#include "hosts/screen/picture_writer.h"
#include "hosts/screen/screen_fit.h"
#include "machine/display/emulated_display.h"

// Xlib's type by its own name, without its header.
struct _XDisplay;

namespace spin {

class XFills {
 public:
  XFills();
  ~XFills();
  XFills(const XFills&) = delete;
  XFills& operator=(const XFills&) = delete;

  // Rectangles of one picture drawn as fills at most, by default; past
  // them, handing the changed parts over as pixels costs the X server less.
  static constexpr std::size_t kMostRectangles = 4096;

  // Takes a window reached through an Xlib connection (display is its
  // Display, window its Window, both outliving this) when it has a 24-bit
  // visual of true (or direct) colour, with room for most rectangles a
  // picture; false otherwise.
  bool open(_XDisplay* display, unsigned long window, std::size_t most);
  // Before the window is destroyed or the connection closed.
  void close();
  bool ready() const;
  // Draws the runs (at most the most given to open), each source pixel
  // scaled by fit's whole factors into its area, in the colours of
  // palette, and sends them to the server.
  void fill(const std::vector<IndexRun>& runs, const std::array<Rgb, 16>& palette,
            const ScreenFit& fit);
  // Collects through writer the changed pixels of picture in the marked
  // blocks and fills them, then takes them as drawn; false, with nothing
  // drawn, when they need more rectangles than open was given room for.
  bool fillChanged(PictureWriter& writer, const IndexPicture& picture,
                   const std::vector<std::uint8_t>& blocks, const std::array<Rgb, 16>& palette,
                   const ScreenFit& fit);
  // The rectangles of the last fillChanged.
  std::size_t lastFilled() const { return runs_.size(); }

 private:
  // Xlib's names stay in the source file (its Display clashes with ours).
  struct X;
  std::unique_ptr<X> x_;
  std::vector<IndexRun> runs_;
};

}  // namespace spin
