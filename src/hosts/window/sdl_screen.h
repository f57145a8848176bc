// The window and what it shows: the emulated screen looked up through its
// palette and scaled into the letterboxed 4:3 area. A picture of whole
// factors (or with rows mixed to reach 4:3) is written straight into the
// window's own pixels; only a smooth fit to an area of another size goes
// through a renderer, which does the stretch.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "hosts/window/picture_writer.h"
#include "hosts/window/window_fit.h"
#include "machine/display/emulated_display.h"

namespace spin {

class SdlScreen {
 public:
  SdlScreen() = default;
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

 private:
  enum class Path { kNone, kSurface, kRenderer };

  bool showOnSurface(const EmulatedDisplay& display, SDL_Surface& surface, const ScreenFit& fit,
                     bool wholeWindow);
  bool showRendered(const EmulatedDisplay& display, const ScreenFit& fit, bool changed);
  bool prepareTexture(const ScreenFit& fit, int sourceWidth, int sourceHeight);
  // The display's pixels, scaled as fit says, into rows rows from pixels;
  // changed: the rows written. False when the display gave no picture.
  bool writePicture(const EmulatedDisplay& display, const ScreenFit& fit,
                    const SDL_PixelFormat& format, std::uint8_t* pixels, int pitch, int rows,
                    bool keepUnchanged, RowSpan& changed);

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
  std::uint64_t shownChange_ = 0;
  std::vector<std::uint8_t> indices_;
  PictureWriter writer_;
};

}  // namespace spin
