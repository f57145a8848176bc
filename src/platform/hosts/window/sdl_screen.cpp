/*
 * Draws the emulated display in an SDL window. After open has made the window and a software
 * renderer, show does the work: if the picture or the window has changed, it computes the fit,
 * gets a texture of the matching size, fills it when needed and copies it into the fitted area.
 * Filling turns colour indices into ARGB pixels, either repeating whole pixels or blending
 * neighbouring rows. State kept between calls tells show what can be skipped.
 */
#include "platform/hosts/window/sdl_screen.h"

#include <algorithm>
#include <cstring>

namespace spin {

SdlScreen::~SdlScreen() {
  close();
}

// The order matters: SDL_DestroyRenderer also frees the renderer's textures, so the texture has to
// go before it. Clearing the pointers lets the destructor run after an explicit close without
// freeing anything twice.
void SdlScreen::close() {
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
}

bool SdlScreen::open(const std::string& title, bool fullscreen, std::string& error) {
  SDL_DisplayMode desktop = {};
  // Stays 1, for a window of 640 by 480, when the desktop size cannot be read; a scale of 2 gives
  // 1280 by 960.
  int scale = 1;
  if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) scale = defaultWindowScale(desktop.w, desktop.h);
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             640 * scale, 480 * scale, flags);
  if (window_ == nullptr) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  // The window already made stays in window_ for close to destroy.
  if (renderer_ == nullptr) {
    error = std::string("cannot draw in the window: ") + SDL_GetError();
    return false;
  }
  fullscreen_ = fullscreen;
  if (fullscreen_) SDL_ShowCursor(SDL_DISABLE);
  indices_.reserve(640 * 480);
  return true;
}

void SdlScreen::toggleFullscreen() {
  fullscreen_ = !fullscreen_;
  SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  SDL_ShowCursor(fullscreen_ ? SDL_DISABLE : SDL_ENABLE);
  // The picture itself has not changed, so without this the next show would skip drawing at the
  // new size.
  dirty_ = true;
}

int SdlScreen::refreshRate() const {
  SDL_DisplayMode mode = {};
  // Asks about the display the window is on now, which need not be the first one.
  const int index = SDL_GetWindowDisplayIndex(window_);
  if (index < 0 || SDL_GetCurrentDisplayMode(index, &mode) != 0) return 0;
  return mode.refresh_rate;
}

void SdlScreen::show(const EmulatedDisplay& display) {
  if (renderer_ == nullptr) return;
  // uploaded_ covers the first picture, whose change count may still equal the initial 0 of
  // shownChange_.
  const bool changed = !uploaded_ || display.changeCount() != shownChange_;
  if (!changed && !dirty_) return;
  int outputWidth = 0, outputHeight = 0;
  // Returning here leaves dirty_ and shownChange_ alone, so the next show tries again.
  if (SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight) != 0 || outputWidth <= 0 ||
      outputHeight <= 0) {
    return;
  }
  const ScreenFit fit = fitScreen(outputWidth, outputHeight, display.width(), display.height());
  // prepareTexture stands first so that || cannot skip it. A new texture has no picture yet and
  // must be filled even when the display is unchanged.
  if (prepareTexture(fit, display.width(), display.height()) || changed) upload(display, fit);
  // The clear paints the bars around the fitted area black.
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  const SDL_Rect area = {fit.area.x, fit.area.y, fit.area.w, fit.area.h};
  SDL_RenderCopy(renderer_, texture_, nullptr, &area);
  SDL_RenderPresent(renderer_);
  dirty_ = false;
}

// Makes the texture fit the scaled picture; true when it was made anew.
bool SdlScreen::prepareTexture(const ScreenFit& fit, int sourceWidth, int sourceHeight) {
  // A 320 by 200 picture with both scales at 2 needs a texture of 640 by 400. With blendRows and
  // an area 480 high it is 640 by 480, one texture row for each row of the area.
  const int width = sourceWidth * fit.scaleX;
  const int height = fit.blendRows ? fit.area.h : sourceHeight * fit.scaleY;
  // Blended rows already have the height of the area, so SDL's own smoothing stays off for them.
  const bool smooth = fit.smooth && !fit.blendRows;
  // At the same size the texture keeps its pixels, and a change of filter alone needs no new
  // upload.
  if (texture_ != nullptr && width == textureWidth_ && height == textureHeight_) {
    if (smooth != textureSmooth_) {
      SDL_SetTextureScaleMode(texture_, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
      textureSmooth_ = smooth;
    }
    return false;
  }
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                               width, height);
  textureWidth_ = width;
  textureHeight_ = height;
  textureSmooth_ = smooth;
  if (texture_ != nullptr) {
    SDL_SetTextureScaleMode(texture_, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  }
  return true;
}

void SdlScreen::upload(const EmulatedDisplay& display, const ScreenFit& fit) {
  if (texture_ == nullptr) return;
  const auto palette = display.shownPalette();
  for (std::size_t i = 0; i < colours_.size(); ++i) {
    // Opaque ARGB: red 170, green 85 and blue 0 become 0xFFAA5500.
    colours_[i] = 0xFF000000u | std::uint32_t{palette[i].r} << 16 |
                  std::uint32_t{palette[i].g} << 8 | palette[i].b;
  }
  display.renderIndices(indices_);
  const int width = display.width();
  const int height = display.height();
  // The writers read width * height indices without checking, so a shorter buffer must not get
  // past here.
  if (indices_.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) return;
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) return;
  auto* bytes = static_cast<std::uint8_t*>(pixels);
  if (fit.blendRows) {
    writeBlended(bytes, pitch, width, height, fit);
  } else {
    writeScaled(bytes, pitch, width, height, fit);
  }
  SDL_UnlockTexture(texture_);
  // Noted only after the pixels are written, so a changed picture whose upload was given up above
  // still counts as changed.
  shownChange_ = display.changeCount();
  uploaded_ = true;
}

namespace {

// One source row through the palette, each pixel repeated across.
void widenRow(const std::uint8_t* in, int width, int scaleX,
              const std::array<std::uint32_t, 16>& colours, std::uint32_t* out) {
  for (int x = 0; x < width; ++x) {
    // The mask keeps the lookup inside the 16 colours whatever the byte holds.
    const std::uint32_t colour = colours[in[x] & 15];
    for (int copy = 0; copy < scaleX; ++copy) *out++ = colour;
  }
}

// weight / 256 of a, the rest of b, per 8-bit channel.
std::uint32_t mixPixel(std::uint32_t a, std::uint32_t b, std::uint32_t weight) {
  // The two weights add up to 256, so the shift by 8 divides by their sum. With weight 64,
  // channels 200 and 100 give (200 * 64 + 100 * 192) >> 8 = 125.
  const std::uint32_t rest = 256 - weight;
  // Red and blue share one multiplication. A channel's sum is at most 255 * 256 = 65280, which
  // fits in 16 bits, so blue cannot carry into red and red stays within 32 bits.
  const std::uint32_t redBlue = ((a & 0xFF00FFu) * weight + (b & 0xFF00FFu) * rest) >> 8;
  const std::uint32_t green = ((a & 0xFF00u) * weight + (b & 0xFF00u) * rest) >> 8;
  return 0xFF000000u | (redBlue & 0xFF00FFu) | (green & 0xFF00u);
}

}  // namespace

// Widens each source row once and copies the result down. With scaleY 3, source row 2 fills
// texture rows 6, 7 and 8.
void SdlScreen::writeScaled(std::uint8_t* pixels, int pitch, int width, int height,
                            const ScreenFit& fit) {
  // Rows lie pitch bytes apart, which may be more than their pixels take, so steps use pitch and
  // copies use this length.
  const auto rowBytes = static_cast<std::size_t>(textureWidth_) * sizeof(std::uint32_t);
  for (int y = 0; y < height; ++y) {
    std::uint8_t* first = pixels + static_cast<std::ptrdiff_t>(y) * fit.scaleY * pitch;
    widenRow(indices_.data() + static_cast<std::ptrdiff_t>(y) * width, width, fit.scaleX, colours_,
             reinterpret_cast<std::uint32_t*>(first));
    for (int copy = 1; copy < fit.scaleY; ++copy) {
      std::memcpy(first + static_cast<std::ptrdiff_t>(copy) * pitch, first, rowBytes);
    }
  }
}

// Works in two passes: all source rows are widened into rows_, then each texture row is mixed from
// one of them and the row below it. Keeping the widened rows saves widening a source row again for
// every texture row that uses it.
void SdlScreen::writeBlended(std::uint8_t* pixels, int pitch, int width, int height,
                             const ScreenFit& fit) {
  const auto rowWidth = static_cast<std::size_t>(textureWidth_);
  rows_.resize(rowWidth * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    widenRow(indices_.data() + static_cast<std::ptrdiff_t>(y) * width, width, fit.scaleX, colours_,
             rows_.data() + rowWidth * static_cast<std::size_t>(y));
  }
  for (int y = 0; y < textureHeight_; ++y) {
    const RowMix mix = rowMix(y, textureHeight_, height);
    auto* out = reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(y) * pitch);
    const std::uint32_t* a = rows_.data() + rowWidth * static_cast<std::size_t>(mix.first);
    // Full weight means the first row alone. This also keeps the last source row from being mixed
    // with a row beyond the end of rows_; a smaller weight needs mix.first + 1 to be below height.
    if (mix.weight == 256) {
      std::memcpy(out, a, rowWidth * sizeof(std::uint32_t));
      continue;
    }
    const std::uint32_t* b = a + rowWidth;
    const auto weight = static_cast<std::uint32_t>(mix.weight);
    for (std::size_t x = 0; x < rowWidth; ++x) out[x] = mixPixel(a[x], b[x], weight);
  }
}

}  // namespace spin
