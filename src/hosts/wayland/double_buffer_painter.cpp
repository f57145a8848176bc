#include "hosts/wayland/double_buffer_painter.h"

#include <algorithm>

#include "hosts/screen/picture_writer.h"

namespace spin {
namespace {

void boundAll(std::vector<FitRect>& rects) {
  FitRect bounds = rects.front();
  for (const FitRect& r : rects) {
    const int right = std::max(bounds.x + bounds.w, r.x + r.w);
    const int bottom = std::max(bounds.y + bounds.h, r.y + r.h);
    bounds.x = std::min(bounds.x, r.x);
    bounds.y = std::min(bounds.y, r.y);
    bounds.w = right - bounds.x;
    bounds.h = bottom - bounds.y;
  }
  rects.assign(1, bounds);
}

}  // namespace

void DoubleBufferPainter::forget(int which) {
  Painter& painter = painters_[static_cast<std::size_t>(which)];
  painter.fresh = true;
  painter.changes.forget();
}

bool DoubleBufferPainter::paint(const EmulatedDisplay& display, int which,
                                const PixelBuffer& buffer, std::vector<FitRect>& damage) {
  damage.clear();
  const auto colours = packedColours(display.shownPalette());
  const bool resized = buffer.width != handedWidth_ || buffer.height != handedHeight_;
  if (!handedOn_.collect(display, colours, resized)) return false;
  handedWidth_ = buffer.width;
  handedHeight_ = buffer.height;

  Painter& painter = painters_[static_cast<std::size_t>(which)];
  // Unchanged since this buffer was painted, though not since the other
  // one was: only what the other one changed differs.
  const bool unchanged = !painter.changes.collect(display, colours, painter.fresh);
  // Text cells are drawn whole.
  const bool whole = painter.changes.whole() || display.isTextMode();
  const IndexPicture picture = indexPictureOf(display, indices_);
  painter.scaler.prepare(mode_, picture.height, buffer.width, buffer.height);
  const FitRect& area = painter.scaler.area();
  if (painter.fresh) {
    std::fill(buffer.pixels,
              buffer.pixels + static_cast<std::ptrdiff_t>(buffer.stride) * buffer.height, 0u);
  }
  std::uint32_t* target =
      buffer.pixels + static_cast<std::ptrdiff_t>(area.y) * buffer.stride + area.x;
  const auto rects = unchanged
                         ? std::span<const FitRect>{}
                         : painter.scaler.convert(picture.indices, colours,
                                                  whole ? nullptr : painter.changes.blocks().data(),
                                                  target, buffer.stride);
  paintedWhole_ = painter.fresh || resized;
  painter.fresh = false;
  if (paintedWhole_) {
    damage.push_back({0, 0, buffer.width, buffer.height});
  } else {
    damage.insert(damage.end(), painter.missed.begin(), painter.missed.end());
    for (const FitRect& r : rects) damage.push_back({area.x + r.x, area.y + r.y, r.w, r.h});
    if (damage.size() > kMostDamageRects) boundAll(damage);
  }
  painter.missed.clear();
  std::vector<FitRect>& otherMissed = painters_[static_cast<std::size_t>(which ^ 1)].missed;
  otherMissed.insert(otherMissed.end(), damage.begin(), damage.end());
  if (otherMissed.size() > kMostDamageRects) boundAll(otherMissed);
  return true;
}

}  // namespace spin
