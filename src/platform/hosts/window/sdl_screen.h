// The window and what it shows: the emulated screen looked up through its
// palette into a texture, scaled into the letterboxed 4:3 area.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/emulated_display.h"
#include "platform/hosts/window/window_fit.h"

namespace spin {

class SdlScreen {
 public:
  SdlScreen() = default;
  ~SdlScreen();
  SdlScreen(const SdlScreen&) = delete;
  SdlScreen& operator=(const SdlScreen&) = delete;

  // Needs the video subsystem. False with a reason when no window opens.
  bool open(const std::string& title, bool fullscreen, std::string& error);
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
  bool prepareTexture(const ScreenFit& fit, int sourceWidth, int sourceHeight);
  void upload(const EmulatedDisplay& display, const ScreenFit& fit);
  void writeScaled(std::uint8_t* pixels, int pitch, int width, int height, const ScreenFit& fit);
  void writeBlended(std::uint8_t* pixels, int pitch, int width, int height, const ScreenFit& fit);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int textureWidth_ = 0, textureHeight_ = 0;
  bool textureSmooth_ = false;
  bool fullscreen_ = false;
  bool dirty_ = true;
  bool uploaded_ = false;
  std::uint64_t shownChange_ = 0;
  std::vector<std::uint8_t> indices_;
  std::array<std::uint32_t, 16> colours_{};
  std::vector<std::uint32_t> rows_;  // widened source rows, for blending
};

}  // namespace spin
