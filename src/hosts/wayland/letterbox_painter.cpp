/*
 * Keeps a buffer in step with the display by comparing two records with the present state: what
 * this buffer shows decides which pixels are painted, and what was handed on last decides which
 * rectangles are reported. Each paint first refreshes the tables that map source pixels to output
 * pixels, then paints the whole buffer or just the changed blocks, then works out the damage. The
 * tables, the block marks and the rectangle list are members shared by the steps, so prepare must
 * come first, and each rectangle list must be used before the next is built.
 */
#include "hosts/wayland/letterbox_painter.h"

#include <algorithm>
#include <cstring>

namespace spin {
namespace {

// Every colour is or-ed onto this, so all painted pixels have full alpha.
constexpr std::uint32_t kOpaqueBlack = 0xFF000000u;

// Bit i is set when colour i differs: changes in entries 0 and 3 give binary 1001, which is 9.
std::uint16_t changedIndices(const std::array<std::uint32_t, 16>& before,
                             const std::array<std::uint32_t, 16>& now) {
  std::uint16_t changed = 0;
  for (std::size_t i = 0; i < now.size(); ++i) {
    if (before[i] != now[i]) changed = static_cast<std::uint16_t>(changed | (1u << i));
  }
  return changed;
}

std::uint32_t* rowOf(const PixelBuffer& buffer, int y) {
  return buffer.pixels + static_cast<std::ptrdiff_t>(y) * buffer.stride;
}

// A compositor spends more on many small rectangles than on the area
// around them (sway's software renderer: about half again as much for the
// few hundred of sliding rings): past this many, one rectangle bounds them.
constexpr std::size_t kMostDamageRects = 16;

// rects must not be empty. The far edges are computed before the corner moves, since w and h still
// belong to the old corner: {10,10,5,5} and {0,12,4,8} become {0,10,15,10}.
void boundAll(std::vector<PixelRect>& rects) {
  PixelRect bounds = rects.front();
  for (const PixelRect& r : rects) {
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

// Red 0xAA, green 0x55 and blue 0 become 0xFFAA5500.
std::array<std::uint32_t, 16> LetterboxPainter::coloursOf(const EmulatedDisplay& display) {
  std::array<std::uint32_t, 16> colours{};
  const auto palette = display.shownPalette();
  for (std::size_t i = 0; i < colours.size(); ++i) {
    colours[i] = kOpaqueBlack | std::uint32_t{palette[i].r} << 16 |
                 std::uint32_t{palette[i].g} << 8 | palette[i].b;
  }
  return colours;
}

void LetterboxPainter::prepare(int width, int height, int sourceWidth, int sourceHeight) {
  if (width == width_ && height == height_ && sourceWidth == sourceWidth_ &&
      sourceHeight == sourceHeight_) {
    return;
  }
  sourceWidth_ = sourceWidth;
  width_ = width;
  height_ = height;
  sourceHeight_ = sourceHeight;
  box_ = letterbox(width, height);
  // Output pixel d of the area shows source pixel d * source / area, so
  // source pixel s starts at the first d with d * source >= s * area.
  const auto starts = [](int source, int area, int offset, std::vector<int>& start,
                         std::vector<int>& sourceOf) {
    // One entry more than there are source pixels, so the end of the last pixel can be looked up
    // like any other start.
    start.resize(static_cast<std::size_t>(source) + 1);
    for (int s = 0; s <= source; ++s) {
      // Rounds up, to agree with the rounding down in sourceOf. Source 4 on area 10 gives starts
      // 0, 3, 5, 8, 10, and output pixels 0 to 9 show source 0, 0, 0, 1, 1, 2, 2, 2, 3, 3.
      start[static_cast<std::size_t>(s)] = offset + (s * area + source - 1) / source;
    }
    sourceOf.resize(static_cast<std::size_t>(area));
    for (int d = 0; d < area; ++d) sourceOf[static_cast<std::size_t>(d)] = d * source / area;
  };
  starts(sourceWidth, box_.w, box_.x, columnStart_, sourceColumn_);
  starts(sourceHeight, box_.h, box_.y, rowStart_, sourceRow_);
}

// The end coordinates are exclusive and may equal the source size. Source rectangles that share an
// edge map to output rectangles that share one, without gap or overlap.
PixelRect LetterboxPainter::outputOf(int sx0, int sy0, int sx1, int sy1) const {
  const int x0 = columnStart_[static_cast<std::size_t>(sx0)];
  const int y0 = rowStart_[static_cast<std::size_t>(sy0)];
  return {x0, y0, columnStart_[static_cast<std::size_t>(sx1)] - x0,
          rowStart_[static_cast<std::size_t>(sy1)] - y0};
}

void LetterboxPainter::paintSource(const std::uint8_t* indices, const PixelBuffer& buffer, int sx0,
                                   int sy0, int sx1, int sy1,
                                   const std::array<std::uint32_t, 16>& colours) {
  const PixelRect out = outputOf(sx0, sy0, sx1, sy1);
  // On an area smaller than the source, some source pixels own no output: 4 onto 2 gives starts 0,
  // 1, 1, 2, 2, so pixels 1 and 3 are empty.
  if (out.w <= 0 || out.h <= 0) return;
  // The table counts from the area's left edge, out.x from the buffer's.
  const int* sourceColumn = sourceColumn_.data() + (out.x - box_.x);
  const std::uint32_t* previous = nullptr;
  int previousSource = -1;
  for (int y = out.y; y < out.y + out.h; ++y) {
    const int sourceY = sourceRow_[static_cast<std::size_t>(y - box_.y)];
    std::uint32_t* row = rowOf(buffer, y) + out.x;
    // Output rows of one source row are copies of its first.
    if (sourceY == previousSource) {
      std::memcpy(row, previous, static_cast<std::size_t>(out.w) * sizeof *row);
      continue;
    }
    const std::uint8_t* in = indices + static_cast<std::ptrdiff_t>(sourceY) * sourceWidth_;
    // The mask keeps the index within the 16 colours.
    for (int x = 0; x < out.w; ++x) row[x] = colours[in[sourceColumn[x]] & 15u];
    previous = row;
    previousSource = sourceY;
  }
}

// The margins are painted only here; updates by blocks rely on an earlier whole paint having left
// them black.
void LetterboxPainter::paintWhole(const std::uint8_t* indices, const PixelBuffer& buffer,
                                  const std::array<std::uint32_t, 16>& colours) {
  for (int y = 0; y < buffer.height; ++y) {
    std::uint32_t* row = rowOf(buffer, y);
    if (y < box_.y || y >= box_.y + box_.h) {
      std::fill(row, row + buffer.width, kOpaqueBlack);
      continue;
    }
    std::fill(row, row + box_.x, kOpaqueBlack);
    std::fill(row + box_.x + box_.w, row + buffer.width, kOpaqueBlack);
  }
  paintSource(indices, buffer, 0, 0, sourceWidth_, sourceHeight_, colours);
}

// Leaves its result in rects_, replacing the previous one. Only runs with exactly the same columns
// merge, so the rectangles never overlap.
void LetterboxPainter::changedSourceRects(const EmulatedDisplay& display,
                                          const PaintedPicture& since,
                                          const std::array<std::uint32_t, 16>& colours) {
  display.markChangedBlocks(since.change, changedIndices(since.colours, colours), blocks_);
  rects_.clear();
  constexpr int kColumns = EmulatedDisplay::kBlockColumns;
  const int rows = display.blockRows();
  std::size_t rowAbove = 0;
  for (int by = 0; by < rows; ++by) {
    const std::size_t thisRow = rects_.size();
    const std::uint8_t* marks = blocks_.data() + static_cast<std::ptrdiff_t>(by) * kColumns;
    // Entries from rowAbove up to thisRow end at the row above and run from left to right, as the
    // runs found here do, so match only ever moves forward. After an empty row that range is empty
    // and nothing grows across the gap.
    std::size_t match = rowAbove;
    for (int bx = 0; bx < kColumns;) {
      if (marks[bx] == 0) {
        ++bx;
        continue;
      }
      const int first = bx;
      while (bx < kColumns && marks[bx] != 0) ++bx;
      // A rectangle of the row above with the same columns grows down.
      while (match < thisRow && rects_[match].x0 < first) ++match;
      // With columns 2 to 4 marked in rows 5 and 6, row 5 adds {2,5,5,6} and row 6 turns it into
      // {2,5,5,7}.
      if (match < thisRow && rects_[match].x0 == first && rects_[match].x1 == bx) {
        rects_[match].y1 = by + 1;
        // Moved to this row's list, so the row below can grow it again.
        rects_.push_back(rects_[match]);
        // Indexed afresh, since push_back may have moved the elements. The -1 also makes the
        // search above step over this entry.
        rects_[match].x0 = -1;  // superseded
        continue;
      }
      rects_.push_back({first, by, bx, by + 1});
    }
    rowAbove = thisRow;
  }
  // Waits until all rows are done, because erasing earlier would shift the indices in use.
  std::erase_if(rects_, [](const BlockRect& r) { return r.x0 < 0; });
}

// painted and handedOn must be different objects: painted is overwritten before handedOn is
// compared, so a shared one would yield no damage.
bool LetterboxPainter::paint(const EmulatedDisplay& display, const PixelBuffer& buffer,
                             PaintedPicture& painted, const PaintedPicture& handedOn,
                             std::vector<PixelRect>& damage) {
  damage.clear();
  const int sourceHeight = display.height();
  prepare(buffer.width, buffer.height, display.width(), sourceHeight);
  const auto colours = coloursOf(display);
  const std::uint64_t change = display.changeCount();
  const auto sameShape = [&](const PaintedPicture& p) {
    return p.valid && p.width == buffer.width && p.height == buffer.height &&
           p.sourceHeight == sourceHeight;
  };
  const auto upToDate = [&](const PaintedPicture& p) {
    return sameShape(p) && p.change == change && p.colours == colours;
  };
  // In text mode any difference counts as whole, so block updates happen only outside it.
  const auto drawnWhole = [&](const PaintedPicture& p) {
    return !sameShape(p) || display.wholeChangedSince(p.change) ||
           (display.isTextMode() && !upToDate(p));
  };
  // Both must match: a buffer that already shows the present picture still needs damage reported
  // if an older one was handed on.
  if (upToDate(painted) && upToDate(handedOn)) return false;

  const std::uint8_t* indices = display.shownPixels();
  if (display.isTextMode()) {
    display.renderIndices(textIndices_);
    indices = textIndices_.data();
  }
  if (drawnWhole(painted)) {
    paintWhole(indices, buffer, colours);
  } else if (!upToDate(painted)) {
    changedSourceRects(display, painted, colours);
    for (const BlockRect& r : rects_) {
      constexpr int kSize = EmulatedDisplay::kBlockSize;
      // The last blocks may reach past the source; without the clipping, outputOf would read
      // beyond the start tables.
      paintSource(indices, buffer, r.x0 * kSize, r.y0 * kSize, std::min(r.x1 * kSize, sourceWidth_),
                  std::min(r.y1 * kSize, sourceHeight), colours);
    }
  }
  painted = {true, change, buffer.width, buffer.height, sourceHeight, colours};

  if (drawnWhole(handedOn)) {
    damage.push_back({0, 0, buffer.width, buffer.height});
  } else if (!upToDate(handedOn)) {
    changedSourceRects(display, handedOn, colours);
    for (const BlockRect& r : rects_) {
      constexpr int kSize = EmulatedDisplay::kBlockSize;
      const PixelRect out =
          outputOf(r.x0 * kSize, r.y0 * kSize, std::min(r.x1 * kSize, sourceWidth_),
                   std::min(r.y1 * kSize, sourceHeight));
      // A changed block can shrink to no output pixels at all, so true may be returned with empty
      // damage.
      if (out.w > 0 && out.h > 0) damage.push_back(out);
    }
    if (damage.size() > kMostDamageRects) boundAll(damage);
  }
  return true;
}

}  // namespace spin
