// The window and what it shows: the emulated screen looked up through its
// palette and scaled into the letterboxed 4:3 area. On X11 (the window or
// the full screen) SDL only opens the window: the picture is drawn into it
// with Xlib as in a window of another program (x11's XScaledWindow), in
// the scale mode chosen; the full screen there is a window over its monitor
// that no window manager handles, which takes the keyboard itself.
// Elsewhere the same scaler writes the changed output pixels straight into
// the window's own pixels when their channels are its low three bytes, and
// only the parts that changed are handed to the window system; other pixel
// layouts keep the older way (whole factors or mixed rows written
// directly, other fits stretched by a renderer).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "hosts/screen/change_tracker.h"
#include "hosts/screen/palette_scaler.h"
#include "hosts/screen/picture_writer.h"
#include "hosts/screen/presentation_policy.h"
#include "hosts/screen/scale_mode.h"
#include "hosts/screen/screen.h"
#include "hosts/screen/screen_fit.h"
#include "hosts/x11/x_fills.h"
#include "hosts/x11/x_monitor_cover.h"
#include "hosts/x11/x_scaled_window.h"
#include "machine/display/emulated_display.h"

namespace spin {

class SdlScreen final : public Screen {
 public:
  // mostFills: rectangles of one picture drawn as fills at most.
  static constexpr std::size_t kMostFills = XFills::kMostRectangles;
  explicit SdlScreen(ScaleMode mode = kDefaultScaleMode, std::size_t mostFills = kMostFills)
      : mode_(mode), x11_(mostFills) {}
  ~SdlScreen() override;
  SdlScreen(const SdlScreen&) = delete;
  SdlScreen& operator=(const SdlScreen&) = delete;

  // Needs the video subsystem. On monitor (SDL's display index); false
  // with a reason when no window opens.
  bool open(const std::string& title, bool fullscreen, int monitor, std::string& error);
  // Destroys the window; before SDL itself is shut down.
  void close();
  void toggleFullscreen();
  // The full screen on X11 takes the keyboard itself; retries while
  // another client holds it. Called with every round of events.
  void keepKeyboard();
  // The window lost the focus: the full screen takes it back.
  void focusLost() {
    if (coversMonitor_) cover_.refocus();
  }
  // The window must be drawn again (exposed, resized).
  void markDirty() { dirty_ = true; }
  void show(const EmulatedDisplay& display) override;
  // A raw X event SDL passed on: the server's word that it read the
  // images lets the next picture go without a round trip.
  // The full screen hears of a window that covers it.
  void noteXEvent(const _XEvent& event) {
    if (onX11_) x11_.noteEvent(event);
    if (coversMonitor_) cover_.noteEvent(event);
  }
  // The display's refresh rate, or 0 when it cannot be read.
  int refreshRate() const;
  const ScreenCounts& counts() const override { return onX11_ ? x11_.counts() : counts_; }
  // For tests that read back what the window shows.
  SDL_Window* window() const { return window_; }
  // Where the picture went in the window (on X11), for tests.
  FitRect shownArea() const { return x11_.shownArea(); }

 private:
  enum class Path { kNone, kScaled, kSurface, kRenderer };

  // margins: the window is new or was lost, its margins are drawn too.
  bool showOnSurface(const IndexPicture& picture, SDL_Surface& surface, const ScreenFit& fit,
                     bool margins, Presentation presentation);
  // The whole picture through the renderer, which stretches it to the area.
  bool showRendered(const IndexPicture& picture, const ScreenFit& fit);
  void prepareTexture(const ScreenFit& fit, int sourceWidth, int sourceHeight);
  // One source rectangle of the picture, scaled as fit says, into the
  // picture's pixels at out; returns the output rectangle written.
  FitRect writePart(const IndexPicture& picture, const FitRect& part, const ScreenFit& fit,
                    int outRows, std::uint8_t* out, int pitch);

  void coverMonitor();
  void uncoverMonitor();
  void showOnX11(const EmulatedDisplay& display);
  // The picture through the palette scaler into window pixels whose
  // channels are the low three bytes; false when they are not.
  bool showScaled(const EmulatedDisplay& display, SDL_Surface& surface);

  ScaleMode mode_;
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
  ChangeTracker changes_;
  PresentationPolicy policy_;
  PictureWriter writer_;
  std::vector<SDL_Rect> windowRects_;
  XFills fills_;
  bool onX11_ = false;
  bool coversMonitor_ = false;
  XMonitorCover cover_;
  _XDisplay* xDisplay_ = nullptr;  // SDL's connection and window, on X11
  unsigned long xWindow_ = 0;
  XScaledWindow x11_;
  PaletteScaler scaler_;
  ScreenCounts counts_;
};

}  // namespace spin
