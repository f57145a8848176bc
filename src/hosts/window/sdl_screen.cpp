/*
 * Opens the window and brings each emulated picture into it by one of several routes. On X11 open
 * hands the window to x11_, and show passes the display on to it. Elsewhere show tries showScaled
 * first and falls back to writing the surface or going through a renderer, depending on the pixel
 * layout and the fit. The members dirty_, shownPath_, shownFit_ and shownSurface_ record what the
 * window last received and are updated after success, so that a later frame knows whether it may
 * draw changes only. open must succeed before the other drawing and full-screen calls are useful.
 */
#include "hosts/window/sdl_screen.h"

#include <SDL_syswm.h>

#include <algorithm>
#include <array>
#include <string_view>

#include "machine/display/screen_size.h"

namespace spin {
namespace {

bool isByteLane(Uint32 mask) {
  return mask == 0xFFu || mask == 0xFF00u || mask == 0xFF0000u || mask == 0xFF000000u;
}

// Pixels the writer can fill: four bytes, one a channel.
bool writableDirectly(const SDL_PixelFormat& format) {
  // The fourth byte is not examined, so layouts with alpha and with an unused byte both pass.
  return format.BytesPerPixel == 4 && isByteLane(format.Rmask) && isByteLane(format.Gmask) &&
         isByteLane(format.Bmask);
}

// The window's whole multiple of the emulated screen on that monitor.
int windowScaleOf(int monitor) {
  SDL_DisplayMode desktop = {};
  // An unreadable desktop mode gives the smallest window, at scale 1.
  return SDL_GetDesktopDisplayMode(monitor, &desktop) == 0 ? windowScale(desktop.w, desktop.h) : 1;
}

}  // namespace

SdlScreen::~SdlScreen() {
  close();
}

// The cover and the X11 drawing helpers go first because they work on the window and connection
// that SDL owns. The texture goes before its renderer, since destroying a renderer also frees its
// textures. Clearing the pointers lets the destructor run this again after an explicit close.
void SdlScreen::close() {
  cover_.release();
  coversMonitor_ = false;
  xDisplay_ = nullptr;
  xWindow_ = 0;
  fills_.close();
  x11_.close();
  onX11_ = false;
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  if (textureFormat_ != nullptr) SDL_FreeFormat(textureFormat_);
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  textureFormat_ = nullptr;
}

bool SdlScreen::open(const std::string& title, bool fullscreen, int monitor, std::string& error) {
  // SDL returns null here while no video driver is initialised, and a string_view cannot be built
  // from null; hence the need for the video subsystem.
  const bool onX11 = std::string_view(SDL_GetCurrentVideoDriver()) == "x11";
  SDL_Rect bounds{};
  // If the monitor's bounds cannot be read, a full-screen request takes the ordinary branch below
  // and SDL's own desktop full screen.
  const bool cover = fullscreen && onX11 && SDL_GetDisplayBounds(monitor, &bounds) == 0;
  if (cover) {
    // A window of the monitor's size that no window manager handles is
    // shown at once; a full-screen request waits for a manager to act on
    // it, which on a bare X server nobody does.
    SDL_SetHint(SDL_HINT_X11_FORCE_OVERRIDE_REDIRECT, "1");
    // SDL reads the hint while creating the window, so it is set just before and reset right
    // after, leaving later windows unaffected.
    window_ = SDL_CreateWindow(title.c_str(), bounds.x, bounds.y, bounds.w, bounds.h,
                               SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_ResetHint(SDL_HINT_X11_FORCE_OVERRIDE_REDIRECT);
  } else {
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    // The full screen of the desktop covers the monitor the window is on.
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // The value carries the display number inside a special position code, and the same code
    // serves for both x and y.
    const int centre = static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(monitor));
    const int scale = windowScaleOf(monitor);
    window_ = SDL_CreateWindow(title.c_str(), centre, centre, kScreenWidth * scale,
                               kScreenHeight * scale, flags);
  }
  if (window_ == nullptr) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  fullscreen_ = fullscreen;
  if (fullscreen_) SDL_ShowCursor(SDL_DISABLE);
  // On X11 the window is drawn in through SDL's own connection; SDL's
  // window pixels (a copy of the whole window) are never made.
  SDL_SysWMinfo info;
  // SDL checks this version before it fills in the structure, so it must be set before the call.
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window_, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
    // From here on a false return leaves window_ in place; close or the destructor destroys it.
    onX11_ = x11_.open(info.info.x11.display, info.info.x11.window, mode_);
    if (!onX11_) {
      error = "cannot draw in the window: its visual is not true colour";
      return false;
    }
    xDisplay_ = info.info.x11.display;
    xWindow_ = info.info.x11.window;
    coversMonitor_ = cover;
    if (coversMonitor_) cover_.take(xDisplay_, xWindow_, SDL_GetTicks64());
    return true;
  }
  // The layout matches the texture made in prepareTexture, so colours mapped with this format can
  // be written into it unchanged.
  textureFormat_ = SDL_AllocFormat(SDL_PIXELFORMAT_ARGB8888);
  // Asking for the surface now reports a window that cannot be drawn in at opening time, not at
  // the first frame.
  if (SDL_GetWindowSurface(window_) == nullptr || textureFormat_ == nullptr) {
    error = std::string("cannot draw in the window: ") + SDL_GetError();
    return false;
  }
  indices_.reserve(kScreenWidth * kScreenHeight);
  windowRects_.reserve(EmulatedDisplay::kMaxBlocks);
  return true;
}

void SdlScreen::toggleFullscreen() {
  dirty_ = true;
  if (onX11_) {
    if (coversMonitor_) {
      uncoverMonitor();
    } else {
      coverMonitor();
    }
    // Copied from coversMonitor_ and not simply flipped, because coverMonitor may return without
    // having changed anything.
    fullscreen_ = coversMonitor_;
    return;
  }
  fullscreen_ = !fullscreen_;
  SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  SDL_ShowCursor(fullscreen_ ? SDL_DISABLE : SDL_ENABLE);
}

void SdlScreen::keepKeyboard() {
  if (coversMonitor_) cover_.keep(SDL_GetTicks64());
}

// The window, unmapped, becomes one that covers the monitor it is on,
// out of the window manager's hands, and takes the keyboard; it stays as
// it is when the monitor's place is unknown.
void SdlScreen::coverMonitor() {
  const int monitor = std::max(0, SDL_GetWindowDisplayIndex(window_));
  SDL_Rect bounds{};
  // The bounds are read before the window is touched, so a failure leaves it mapped and managed as
  // it was.
  if (SDL_GetDisplayBounds(monitor, &bounds) != 0) return;
  // A window manager decides whether to handle a window when it is mapped, so the window is
  // hidden, changed and only then shown again.
  SDL_HideWindow(window_);
  XMonitorCover::letManagerIn(xDisplay_, xWindow_, false);
  SDL_SetWindowBordered(window_, SDL_FALSE);
  SDL_SetWindowSize(window_, bounds.w, bounds.h);
  // SDL would still allow for the frame the window had.
  XMonitorCover::moveTo(xDisplay_, xWindow_, bounds.x, bounds.y);
  SDL_ShowWindow(window_);
  SDL_ShowCursor(SDL_DISABLE);
  coversMonitor_ = true;
  // The keyboard is taken last because X does not give focus or a grab to a window that is not
  // viewable.
  cover_.take(xDisplay_, xWindow_, SDL_GetTicks64());
}

// Back to the ordinary window: managed, framed, of the window's size.
void SdlScreen::uncoverMonitor() {
  // The monitor is looked up while the window still covers it, so the ordinary window comes back
  // on the same one.
  const int monitor = std::max(0, SDL_GetWindowDisplayIndex(window_));
  cover_.release();
  coversMonitor_ = false;
  SDL_HideWindow(window_);
  XMonitorCover::letManagerIn(xDisplay_, xWindow_, true);
  const int scale = windowScaleOf(monitor);
  const int centre = static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(monitor));
  SDL_SetWindowBordered(window_, SDL_TRUE);
  // Needed when open created the window as a cover, since it was then made without the resizable
  // flag.
  SDL_SetWindowResizable(window_, SDL_TRUE);
  SDL_SetWindowSize(window_, kScreenWidth * scale, kScreenHeight * scale);
  SDL_SetWindowPosition(window_, centre, centre);
  SDL_ShowWindow(window_);
  SDL_ShowCursor(SDL_ENABLE);
}

int SdlScreen::refreshRate() const {
  SDL_DisplayMode mode = {};
  const int index = SDL_GetWindowDisplayIndex(window_);
  if (index < 0 || SDL_GetCurrentDisplayMode(index, &mode) != 0) return 0;
  return mode.refresh_rate;
}

void SdlScreen::showOnX11(const EmulatedDisplay& display) {
  int width = 0, height = 0;
  // The size is read for each picture, so a resize reaches x11_ without an event having to carry
  // it.
  SDL_GetWindowSize(window_, &width, &height);
  x11_.resize(width, height);
  if (dirty_) x11_.markDirty();
  dirty_ = false;
  // A failed picture is drawn whole next time by the window itself.
  x11_.show(display);
}

// True means the frame is dealt with, not that it was drawn: it is also returned when nothing
// changed or when locking or updating failed. Only an unsuitable pixel layout returns false and
// sends show on to the other routes.
bool SdlScreen::showScaled(const EmulatedDisplay& display, SDL_Surface& surface) {
  const SDL_PixelFormat& format = *surface.format;
  // Three separate byte lanes that together make 0xFFFFFF are the low three bytes, in whatever
  // order.
  if (!writableDirectly(format) || (format.Rmask | format.Gmask | format.Bmask) != 0xFFFFFFu) {
    return false;
  }
  const int outWidth = std::min(surface.w, XScaledWindow::kLargestWidth);
  const int outHeight = std::min(surface.h, XScaledWindow::kLargestHeight);
  scaler_.prepare(mode_, display.height(), outWidth, outHeight);
  const FitRect area = scaler_.area();
  // A surface larger than the scaler's limits keeps the picture in its middle: one 200 pixels
  // wider than the limit shifts it 100 to the right, and area.x is added to that.
  const int atX = (surface.w - outWidth) / 2 + area.x, atY = (surface.h - outHeight) / 2 + area.y;
  const auto palette = display.shownPalette();
  std::array<std::uint32_t, 16> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) {
    // SDL_MapRGB sets the alpha bits in a format that has them; the mask leaves just the three
    // colour bytes.
    colours[i] = SDL_MapRGB(&format, palette[i].r, palette[i].g, palette[i].b) & 0xFFFFFFu;
  }
  // The pixels already there can be built upon only if this route drew them, on this very surface,
  // and nothing has marked the window dirty.
  const bool all = dirty_ || shownPath_ != Path::kScaled || &surface != shownSurface_;
  if (!changes_.collect(display, colours, all)) return true;
  if (SDL_MUSTLOCK(&surface) && SDL_LockSurface(&surface) != 0) {
    // The picture did not reach the window, so changes_ must not go on as if it had.
    changes_.forget();
    return true;
  }
  // Clearing comes before the conversion, which then writes the picture over the black and leaves
  // the margins.
  if (all) SDL_FillRect(&surface, nullptr, SDL_MapRGB(&format, 0, 0, 0));
  const IndexPicture picture = indexPictureOf(display, indices_);
  // The row offset is counted in bytes because of the pitch, the column offset in whole pixels
  // after the cast.
  auto* target =
      reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface.pixels) +
                                       static_cast<std::ptrdiff_t>(atY) * surface.pitch) +
      atX;
  // A null block list asks for the whole picture; the stride is passed in pixels, hence the
  // division by 4.
  const auto parts = scaler_.convert(picture.indices, colours,
                                     changes_.whole() ? nullptr : changes_.blocks().data(), target,
                                     surface.pitch / 4);
  if (SDL_MUSTLOCK(&surface)) SDL_UnlockSurface(&surface);
  windowRects_.clear();
  for (const FitRect& part : parts) {
    // The scaler's rectangles are relative to its area, while SDL wants them relative to the
    // window.
    windowRects_.push_back(SDL_Rect{atX + part.x, atY + part.y, part.w, part.h});
  }
  // After a full redraw the margins are new as well, and the parts do not cover them.
  const int status = all ? SDL_UpdateWindowSurface(window_)
                         : SDL_UpdateWindowSurfaceRects(window_, windowRects_.data(),
                                                        static_cast<int>(windowRects_.size()));
  if (status != 0) {
    changes_.forget();
    dirty_ = true;
    return true;
  }
  shownPath_ = Path::kScaled;
  shownSurface_ = &surface;
  dirty_ = false;
  if (all) {
    counts_.countWhole();
  } else {
    counts_.countPartial();
    for (const SDL_Rect& rect : windowRects_) counts_.countPart(rect.w, rect.h);
  }
  return true;
}

void SdlScreen::show(const EmulatedDisplay& display) {
  if (window_ == nullptr) return;
  if (onX11_) {
    showOnX11(display);
    return;
  }
  // SDL makes the surface anew after a resize; the old one is gone.
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  // A window without a usable surface is skipped with dirty_ left as it is, so a pending full
  // redraw is not lost.
  if (surface == nullptr || surface->w <= 0 || surface->h <= 0) return;
  if (showScaled(display, *surface)) return;
  const ScreenFit fit = fitScreen(surface->w, surface->h, display.width(), display.height());
  // The surface is written directly when the fit needs no smoothing or gets it from mixed rows.
  // Other smooth fits, and layouts the writer cannot fill, need the renderer.
  const Path path = (!fit.smooth || fit.blendRows) && writableDirectly(*surface->format)
                        ? Path::kSurface
                        : Path::kRenderer;
  // Colours are mapped for whichever pixels will be written, the window's or the texture's.
  const SDL_PixelFormat& format = path == Path::kSurface ? *surface->format : *textureFormat_;
  const auto palette = display.shownPalette();
  std::array<std::uint32_t, 16> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) {
    colours[i] = SDL_MapRGB(&format, palette[i].r, palette[i].g, palette[i].b);
  }
  // A change of route, fit or surface means the earlier pixels are not where this picture would
  // put them.
  const bool all = dirty_ || path != shownPath_ || !(fit == shownFit_) || surface != shownSurface_;
  const bool collected = changes_.collect(display, colours, all);
  const bool onSurface = path == Path::kSurface;
  Presentation presentation =
      policy_.decide(collected, changes_, onSurface && !fit.smooth && fills_.ready());
  // This return comes before the renderer's switch to a whole picture, so an unchanged frame is
  // not rendered again.
  if (presentation == Presentation::kNothing) return;
  // The renderer stretches the whole picture.
  if (!onSurface) presentation = Presentation::kWhole;
  // A texture's pixels are not kept from one lock to the next.
  writer_.startPicture(colours, onSurface && policy_.keep());
  const IndexPicture picture = indexPictureOf(display, indices_);
  // Fills are attempted first; if they are refused, the policy names another presentation and the
  // block below draws it in the same call.
  if (presentation == Presentation::kFills &&
      !fills_.fillChanged(writer_, picture, changes_.blocks(), palette, fit)) {
    presentation = policy_.fillsRefused();
  }
  bool shown = true;
  if (presentation != Presentation::kFills) {
    shown = onSurface ? showOnSurface(picture, *surface, fit, all, presentation)
                      : showRendered(picture, fit);
  }
  if (!shown) {
    // The shown state below stays as it was, so it still describes the last picture that
    // succeeded.
    changes_.forget();
    return;
  }
  policy_.presented(presentation);
  shownPath_ = path;
  shownFit_ = fit;
  shownSurface_ = surface;
  dirty_ = false;
  if (presentation == Presentation::kFills) {
    counts_.countFilled(fills_.lastFilled());
  } else if (presentation == Presentation::kParts) {
    counts_.countPartial();
    for (const SDL_Rect& rect : windowRects_) counts_.countPart(rect.w, rect.h);
  } else {
    counts_.countWhole();
  }
}

// outRows matters only for mixed rows, whose number is free; with whole factors the height follows
// from scaleY.
FitRect SdlScreen::writePart(const IndexPicture& picture, const FitRect& part, const ScreenFit& fit,
                             int outRows, std::uint8_t* out, int pitch) {
  return fit.blendRows ? writer_.writeBlended(picture, part, fit.scaleX, outRows, out, pitch)
                       : writer_.writeScaled(picture, part, fit.scaleX, fit.scaleY, out, pitch);
}

bool SdlScreen::showOnSurface(const IndexPicture& picture, SDL_Surface& surface,
                              const ScreenFit& fit, bool margins, Presentation presentation) {
  const bool whole = presentation == Presentation::kWhole;
  if (SDL_MUSTLOCK(&surface) && SDL_LockSurface(&surface) != 0) return false;
  // Margins are drawn only with a new window; a frame touches only the
  // parts of the area that changed, the rest is still there from before.
  if (margins) SDL_FillRect(&surface, nullptr, SDL_MapRGB(surface.format, 0, 0, 0));
  // Four bytes a pixel holds here because show picks this route only for formats that
  // writableDirectly accepts.
  auto* area = static_cast<std::uint8_t*>(surface.pixels) +
               static_cast<std::ptrdiff_t>(fit.area.y) * surface.pitch +
               static_cast<std::ptrdiff_t>(fit.area.x) * 4;
  windowRects_.clear();
  if (whole) {
    writePart(picture, picture.whole(), fit, fit.area.h, area, surface.pitch);
  } else {
    for (const FitRect& part : policy_.rects(changes_)) {
      const FitRect out = writePart(picture, part, fit, fit.area.h, area, surface.pitch);
      windowRects_.push_back(SDL_Rect{fit.area.x + out.x, fit.area.y + out.y, out.w, out.h});
    }
  }
  if (SDL_MUSTLOCK(&surface)) SDL_UnlockSurface(&surface);
  int status = 0;
  if (whole) {
    // With no rectangles there is nothing to hand over, and status 0 counts as success.
    status = SDL_UpdateWindowSurface(window_);
  } else if (!windowRects_.empty()) {
    status = SDL_UpdateWindowSurfaceRects(window_, windowRects_.data(),
                                          static_cast<int>(windowRects_.size()));
  }
  // What the window shows is no longer known: all of it again next time.
  if (status != 0) dirty_ = true;
  return status == 0;
}

bool SdlScreen::showRendered(const IndexPicture& picture, const ScreenFit& fit) {
  if (renderer_ == nullptr && !rendererFailed_) {
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    // The failure is remembered, so creating the renderer is not tried again with each frame.
    rendererFailed_ = renderer_ == nullptr;
  }
  if (renderer_ == nullptr) return false;
  prepareTexture(fit, picture.width, picture.height);
  if (texture_ == nullptr) return false;
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) return false;
  // The locked pixels need not hold the previous picture, so all of it is written. textureHeight_
  // was just set by prepareTexture and is the number of rows that mixing must fill.
  writePart(picture, picture.whole(), fit, textureHeight_, static_cast<std::uint8_t*>(pixels),
            pitch);
  SDL_UnlockTexture(texture_);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  // Clearing to black draws the margins; the copy then stretches the texture over the area alone.
  SDL_RenderClear(renderer_);
  const SDL_Rect area = {fit.area.x, fit.area.y, fit.area.w, fit.area.h};
  SDL_RenderCopy(renderer_, texture_, nullptr, &area);
  SDL_RenderPresent(renderer_);
  return true;
}

// Makes the texture fit the scaled picture.
void SdlScreen::prepareTexture(const ScreenFit& fit, int sourceWidth, int sourceHeight) {
  const int width = sourceWidth * fit.scaleX;
  // Mixed rows already have their final height, so the renderer has no vertical stretching left to
  // smooth.
  const int height = fit.blendRows ? fit.area.h : sourceHeight * fit.scaleY;
  const bool smooth = fit.smooth && !fit.blendRows;
  // Only a change of size needs a new texture; a change of smoothing is applied to the one in
  // place. After a failed creation texture_ is null, so the next call tries again.
  if (texture_ != nullptr && width == textureWidth_ && height == textureHeight_) {
    if (smooth != textureSmooth_) {
      SDL_SetTextureScaleMode(texture_, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
      textureSmooth_ = smooth;
    }
    return;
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
}

}  // namespace spin
