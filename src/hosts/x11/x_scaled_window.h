// The emulated picture shown in an X window reached through Xlib (our own
// SDL window, the full screen, a window of the screen saver daemon), scaled
// in one of the scale modes into its 4:3 area: only the output pixels over
// what changed are worked out again and put, as shared-memory images the
// size of the parts they cover (joined into fewer, larger ones where the
// window has backing store), in the window's own pixels; at whole
// factors, few changes go as filled rectangles instead. The margins are
// filled once a size; a picture drawn whole that is mostly black goes
// onto the window filled black, and only its lit parts are put (the
// server fills while the picture is scaled, and reads little of the image,
// whose every page costs it a fault the first time). However large the
// window, the picture is drawn at most kLargest wide and high and the
// margins grow, so work and memory stay bounded.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "hosts/screen/change_tracker.h"
#include "hosts/screen/palette_scaler.h"
#include "hosts/screen/picture_writer.h"
#include "hosts/screen/presentation_policy.h"
#include "hosts/screen/scale_mode.h"
#include "hosts/screen/screen.h"
#include "hosts/x11/lit_parts.h"
#include "hosts/x11/x_fills.h"
#include "hosts/x11/x_image.h"
#include "machine/display/emulated_display.h"

struct _XDisplay;
union _XEvent;

namespace spin {

class XScaledWindow {
 public:
  // The largest output the picture is scaled for: a 4:3 area of 3840 x
  // 2880 at most (a 4K screen's area is 2880 x 2160).
  static constexpr int kLargestWidth = 3840, kLargestHeight = 2880;

  explicit XScaledWindow(std::size_t mostFills = XFills::kMostRectangles);
  XScaledWindow(const XScaledWindow&) = delete;
  XScaledWindow& operator=(const XScaledWindow&) = delete;

  // For window on display, both outliving this (until close); false when
  // its visual is not true colour. Errors on the connection are noted, not
  // fatal (x_errors).
  bool open(_XDisplay* display, unsigned long window, ScaleMode mode);
  void close();
  // The window's size now; everything is drawn again when it changed.
  void resize(int width, int height);
  // Everything is drawn again (the window was exposed).
  void markDirty() { dirty_ = true; }
  // Shows the display when it or the window changed since the last time,
  // without waiting for the server. Returns the X error the last picture
  // caused (0 for none), drawing nothing then; the next picture is drawn
  // whole.
  int show(const EmulatedDisplay& display);
  // An event read from the connection: true when it was the server's word
  // that it has read the images (the next picture then need not wait).
  bool noteEvent(const _XEvent& event) { return image_.noteEvent(event); }
  const ScreenCounts& counts() const { return counts_; }
  // Where the picture went in the window, for tests.
  FitRect shownArea() const;

 private:
  // The scaled pixels of what changed into the image and their parts put
  // (onBlack: only its lit parts, on the window filled black).
  void putImage(const IndexPicture& picture, const std::array<std::uint32_t, 16>& colours,
                bool whole, bool onBlack);
  void fillBlack(bool overArea, bool aroundArea);
  // Every block marked as written, for a picture drawn whole.
  const std::vector<std::uint8_t>& allBlocksOf(const EmulatedDisplay& display);

  _XDisplay* display_ = nullptr;
  unsigned long window_ = 0;
  void* gc_ = nullptr;  // Xlib's GC, for the margins
  std::size_t fillsMost_;
  ScaleMode mode_ = kDefaultScaleMode;
  int width_ = 0, height_ = 0;  // of the window
  int outX_ = 0, outY_ = 0;     // where the bounded output starts in it
  bool dirty_ = true;
  bool marginsDue_ = true;
  std::vector<std::uint8_t> indices_;
  std::vector<std::uint8_t> allBlocks_;
  std::vector<FitRect> joined_;  // the parts as a backed window takes them
  // The scaled pixels as 0x00RRGGBB where the window's pixels are not so.
  std::vector<std::uint32_t> rgb_;
  ChangeTracker changes_;
  PresentationPolicy policy_;
  PaletteScaler scaler_;
  PictureWriter writer_;  // what the fills compare with
  XFills fills_;
  LitParts lit_;
  XImageBuffer image_;
  ScreenCounts counts_;
};

}  // namespace spin
