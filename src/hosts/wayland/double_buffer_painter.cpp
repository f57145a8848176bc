/*
 * Each paint first makes the buffer at hand equal to the picture handed on last, by copying from
 * the other buffer, or blackens it when that is impossible. The change tracker then finds what is
 * new and the scaler converts it. The resulting damage goes to the caller and also onto the other
 * buffer's missed list, which that buffer's next paint uses up. forget must be called when a
 * buffer gets new memory, since the copying trusts what the buffers held before.
 */
#include "hosts/wayland/double_buffer_painter.h"

#include <algorithm>
#include <cstring>

#include "hosts/screen/picture_writer.h"

namespace spin {
namespace {

// Needs at least one rectangle. Right and bottom are taken before x and y move, because w and h
// count from the old corner: {0,0,8,8} and {16,4,8,8} become {0,0,24,12}.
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

std::uint32_t* at(const PixelBuffer& buffer, int x, int y) {
  return buffer.pixels + static_cast<std::ptrdiff_t>(y) * buffer.stride + x;
}

void copyRect(const PixelBuffer& from, const PixelBuffer& to, const FitRect& r) {
  for (int y = r.y; y < r.y + r.h; ++y) {
    std::memcpy(at(to, r.x, y), at(from, r.x, y), static_cast<std::size_t>(r.w) * 4);
  }
}

// Changed parts a buffer copies at most; past them it copies everything
// (the scaler gives at most one a source block).
constexpr std::size_t kMostMissedRects = 2 * 80 * 60;

}  // namespace

DoubleBufferPainter::DoubleBufferPainter(ScaleMode mode) : mode_(mode) {
  // Nothing is allocated a picture.
  for (Held& held : held_) held.missed.reserve(kMostMissedRects);
}

void DoubleBufferPainter::forget(int which) {
  held_[static_cast<std::size_t>(which)].fresh = true;
  // Keeps the other buffer from copying out of memory that no longer holds the picture.
  if (lastPainted_ == which) lastPainted_ = -1;
}

bool DoubleBufferPainter::catchUp(int which, const PixelBuffer& buffer, const PixelBuffer& other) {
  Held& held = held_[static_cast<std::size_t>(which)];
  // The picture handed on last is in the other buffer, at this size.
  const bool otherHolds =
      lastPainted_ == (which ^ 1) && other.width == buffer.width && other.height == buffer.height;
  // A buffer that is not fresh and missed nothing needs no source, so it is fine even when the
  // other buffer cannot supply the picture.
  const bool whole = held.fresh ? !otherHolds : !held.missed.empty() && !otherHolds;
  if (held.fresh && otherHolds) {
    copyRect(other, buffer, {0, 0, buffer.width, buffer.height});
  } else if (!whole) {
    for (const FitRect& r : held.missed) copyRect(other, buffer, r);
  }
  held.fresh = false;
  held.missed.clear();
  return !whole;
}

bool DoubleBufferPainter::paint(const EmulatedDisplay& display, int which,
                                const PixelBuffer& buffer, const PixelBuffer& other,
                                std::vector<FitRect>& damage) {
  damage.clear();
  const bool caughtUp = catchUp(which, buffer, other);
  // The end pointer is the start of the row after the last, so the fill covers the stride's
  // padding too.
  if (!caughtUp) std::fill(at(buffer, 0, 0), at(buffer, 0, buffer.height), 0u);
  const bool resized = buffer.width != handedWidth_ || buffer.height != handedHeight_;
  paintedWhole_ = !caughtUp || resized;
  const auto colours = packedColours(display.shownPalette());
  const bool changed = changes_.collect(display, colours, paintedWhole_);
  // Set even when nothing changed: after catching up, this buffer holds the last picture as well.
  lastPainted_ = which;
  if (!changed) return false;
  handedWidth_ = buffer.width;
  handedHeight_ = buffer.height;

  const IndexPicture picture = indexPictureOf(display, indices_);
  scaler_.prepare(mode_, picture.height, buffer.width, buffer.height);
  const FitRect& area = scaler_.area();
  // Text cells are drawn whole.
  const bool wholeArea = changes_.whole() || display.isTextMode();
  const auto rects =
      scaler_.convert(picture.indices, colours, wholeArea ? nullptr : changes_.blocks().data(),
                      at(buffer, area.x, area.y), buffer.stride);
  // The other buffer copies the changed parts themselves: the rectangle
  // around many small ones may be most of the area.
  std::vector<FitRect>& missed = held_[static_cast<std::size_t>(which ^ 1)].missed;
  if (paintedWhole_) {
    damage.push_back({0, 0, buffer.width, buffer.height});
    missed.assign(1, damage.front());
    return true;
  }
  // The scaler's rectangles count from the area's corner, the damage from the buffer's.
  for (const FitRect& r : rects) damage.push_back({area.x + r.x, area.y + r.y, r.w, r.h});
  // Keeps the list within the 9600 entries reserved by the constructor, so it does not grow while
  // painting.
  if (missed.size() + damage.size() > kMostMissedRects) {
    missed.assign(1, {0, 0, buffer.width, buffer.height});
  } else {
    missed.insert(missed.end(), damage.begin(), damage.end());
  }
  // Must follow the insert above, which needs the separate rectangles.
  if (damage.size() > kMostDamageRects) boundAll(damage);
  return true;
}

}  // namespace spin
