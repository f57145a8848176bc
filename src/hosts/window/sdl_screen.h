// The window and what it shows: the emulated screen looked up through its
// palette and scaled into the letterboxed 4:3 area. A picture of whole
// factors (or with rows mixed to reach 4:3) is written straight into the
// window's own pixels, and only the parts that changed are written and
// handed to the window system; only a smooth fit to an area of another
// size goes through a renderer, which does the stretch, whole. On X11, a
// picture of whole factors whose changes are few is drawn as filled
// rectangles instead, one request a colour, and the window's pixels are
// written whole again when the picture next goes through them.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "hosts/window/changed_parts.h"
#include "hosts/window/picture_writer.h"
#include "hosts/window/window_fit.h"
#include "hosts/window/x_fills.h"
#include "machine/display/emulated_display.h"

namespace spin {

class SdlScreen {
 public:
  // mostFills: rectangles of one picture drawn as fills at most.
  static constexpr std::size_t kMostFills = XFills::kMostRectangles;
  explicit SdlScreen(std::size_t mostFills = kMostFills) : mostFills_(mostFills) {}
  ~SdlScreen();
  SdlScreen(const SdlScreen&) = delete;
  SdlScreen& operator=(const SdlScreen&) = delete;

  // Needs the video subsystem. On monitor (SDL's display index); false
  // with a reason when no window opens.
  bool open(const std::string& title, bool fullscreen, int monitor, std::string& error);
  // Destroys the window; before SDL itself is shut down.
  void close();
  void toggleFullscreen();
  // The window must be drawn again (exposed, resized).
  void markDirty() { dirty_ = true; }
  // Shows the display when it or the window changed since the last time.
  void show(const EmulatedDisplay& display);
  // The display's refresh rate, or 0 when it cannot be read.
  int refreshRate() const;
  // Counts since the window opened, for measurements: pictures handed to
  // the window system, how many of them were partial, with how many
  // rectangles and window pixels together, and how many were drawn as
  // filled rectangles, with how many rectangles.
  struct Counts {
    std::uint64_t shown = 0, partial = 0, rectangles = 0, pixels = 0;
    std::uint64_t filled = 0, fills = 0;
  };
  const Counts& counts() const { return counts_; }
  // For tests that read back what the window shows.
  SDL_Window* window() const { return window_; }

 private:
  enum class Path { kNone, kSurface, kRenderer };

  // margins: the window is new or was lost, its margins are drawn too;
  // whole: all of the picture, else the changed parts.
  bool showOnSurface(const IndexPicture& picture, SDL_Surface& surface, const ScreenFit& fit,
                     bool margins, bool whole);
  // The changed pixels as filled rectangles; false, with nothing drawn,
  // when there are too many of them.
  bool showRendered(const IndexPicture& picture, const ScreenFit& fit);
  bool prepareTexture(const ScreenFit& fit, int sourceWidth, int sourceHeight);
  // One source rectangle of the picture, scaled as fit says, into the
  // picture's pixels at out; returns the output rectangle written.
  FitRect writePart(const IndexPicture& picture, const FitRect& part, const ScreenFit& fit,
                    int outRows, std::uint8_t* out, int pitch);
  // What is shown: the shown page itself, or the text mode drawn.

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;  // made when first needed
  bool rendererFailed_ = false;
  SDL_Texture* texture_ = nullptr;
  SDL_PixelFormat* textureFormat_ = nullptr;
  int textureWidth_ = 0, textureHeight_ = 0;
  bool textureSmooth_ = false;
  bool fullscreen_ = false;
  bool dirty_ = true;
  Path shownPath_ = Path::kNone;
  ScreenFit shownFit_;
  const SDL_Surface* shownSurface_ = nullptr;
  std::vector<std::uint8_t> indices_;
  ChangedParts parts_;
  PictureWriter writer_;
  std::vector<SDL_Rect> windowRects_;
  std::size_t mostFills_;
  XFills fills_;
  // The window shows fills that its surface does not hold.
  bool surfaceStale_ = false;
  // Pictures left before fills are tried again, after one had too many.
  int fillPause_ = 0;
  Counts counts_;
};

}  // namespace spin
