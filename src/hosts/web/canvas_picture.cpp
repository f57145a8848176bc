/*
 * Keeps the picture for a web page, as palette indices or as RGBA words, and finds the band of
 * rows that changed. update renders the display's indices, compares them with the rows last taken
 * over and copies those that differ. The changed blocks that changes_ collects narrow down which
 * rows are compared at all. pixels gives the buffer of the form used by the latest update, so it
 * is read after that call.
 */
#include "hosts/web/canvas_picture.h"

#include <algorithm>
#include <cstring>

namespace spin {
namespace {

// Copying the bytes keeps them in the order red, green, blue, alpha in memory on either byte
// order; on a little-endian machine pure red packs to 0xFF0000FF.
std::uint32_t rgbaBytes(const Rgb& colour) {
  const std::uint8_t bytes[4] = {colour.r, colour.g, colour.b, 255};
  std::uint32_t packed = 0;
  std::memcpy(&packed, bytes, sizeof packed);
  return packed;
}

// The copy makes the read valid at any alignment. Eight bytes must be readable from indices on.
std::uint64_t wordAt(const std::uint8_t* indices) {
  std::uint64_t word = 0;
  std::memcpy(&word, indices, sizeof word);
  return word;
}

// The attributes among eight indices, as bits; rings leave most of the
// screen at attribute 0, which eight zero bytes show at once.
std::uint32_t attributesIn(const std::uint8_t* indices) {
  if (wordAt(indices) == 0) return 1;
  std::uint32_t bits = 0;
  // Indices 0 and 3 give binary 1001.
  for (int i = 0; i < 8; ++i) bits |= 1u << (indices[i] & 15);
  return bits;
}

}  // namespace

// The buffers are sized once for the full screen height; a lower picture uses only their first
// rows. rgba_ takes its size from lastIndices_, which therefore has to be declared before it.
CanvasPicture::CanvasPicture()
    : lastIndices_(static_cast<std::size_t>(kScreenWidth) * kScreenHeight),
      rgba_(lastIndices_.size()),
      blockRowMarked_(kScreenHeight / EmulatedDisplay::kBlockSize) {
  indices_.reserve(lastIndices_.size());
}

void CanvasPicture::markRowsToCompare(Form form) {
  const std::vector<std::uint8_t>& blocks = changes_.blocks();
  for (int by = 0; by < changes_.blockRows(); ++by) {
    const std::uint8_t* row =
        blocks.data() + static_cast<std::size_t>(by) * EmulatedDisplay::kBlockColumns;
    bool marked = false;
    for (int bx = 0; bx < EmulatedDisplay::kBlockColumns && !marked; ++bx) {
      // A block whose colours alone changed still has the same indices, so only the RGBA form
      // needs its rows.
      marked = form == Form::kRgba ? row[bx] != 0 : row[bx] == EmulatedDisplay::kPixelsWritten;
    }
    blockRowMarked_[static_cast<std::size_t>(by)] = marked ? 1 : 0;
  }
}

// The form decides the size of a pixel: one byte for indices, four for RGBA. The next update may
// overwrite what the pointer shows.
const std::uint8_t* CanvasPicture::pixels() const {
  return form_ == Form::kIndices ? lastIndices_.data()
                                 : reinterpret_cast<const std::uint8_t*>(rgba_.data());
}

void CanvasPicture::writeRow(const std::uint8_t* row, std::uint32_t* out) const {
  for (int x = 0; x < kScreenWidth; x += 8) {
    // Eight zero indices are filled in one go with colour 0.
    if (wordAt(row + x) == 0) {
      std::fill_n(out + x, 8, colours_[0]);
      continue;
    }
    for (int i = x; i < x + 8; ++i) out[i] = colours_[row[i] & 15];
  }
}

CanvasPicture::Band CanvasPicture::update(const EmulatedDisplay& display, Form form) {
  display.renderIndices(indices_);
  const int height = display.height();
  // A change of form needs every row again: rgba_ is not written while indices are asked for, so
  // it may be out of date.
  const bool whole = height != lastHeight_ || form != form_;
  const auto palette = display.shownPalette();
  recoloured_ = 0;
  // All colours are brought up to date before any row is written, as writeRow reads them. Bit i of
  // recoloured_ stands for palette entry i.
  for (std::size_t i = 0; i < palette.size(); ++i) {
    const std::uint32_t colour = rgbaBytes(palette[i]);
    if (colour != colours_[i]) recoloured_ |= 1u << i;
    colours_[i] = colour;
  }
  if (whole) recoloured_ = 0xFFFF;
  // Rows outside the changed blocks are as the page was given them.
  const bool collected = changes_.collect(display, packedColours(palette), whole);
  const bool compareAll = changes_.whole();
  if (!compareAll && collected) markRowsToCompare(form);
  // Rows showing a recoloured attribute count only where the page gets
  // the colours already looked up.
  const std::uint32_t recolouredRows = form == Form::kRgba ? recoloured_ : 0;
  // Starts out empty, with top at its highest, so the first changed row sets both ends.
  Band band{height, 0};
  for (int y = 0; collected && y < height; ++y) {
    if (!compareAll &&
        blockRowMarked_[static_cast<std::size_t>(y >> EmulatedDisplay::kBlockShift)] == 0) {
      continue;
    }
    const std::size_t at = static_cast<std::size_t>(y) * kScreenWidth;
    const std::uint8_t* row = indices_.data() + at;
    std::uint8_t* last = lastIndices_.data() + at;
    // Equal indices may still look different, so in the RGBA form a row showing a recoloured
    // attribute also counts; the loop below checks that.
    bool changed = whole || std::memcmp(row, last, kScreenWidth) != 0;
    for (int x = 0; !changed && recolouredRows != 0 && x < kScreenWidth; x += 8) {
      changed = (attributesIn(row + x) & recolouredRows) != 0;
    }
    if (!changed) continue;
    std::memcpy(last, row, kScreenWidth);
    if (form == Form::kRgba) writeRow(row, rgba_.data() + at);
    // The band is one span: if only rows 10 and 50 changed, top is 10 and bottom 51, with the rows
    // between included.
    band.top = std::min(band.top, y);
    band.bottom = y + 1;
  }
  lastHeight_ = height;
  form_ = form;
  return band.empty() ? Band{} : band;
}

}  // namespace spin
