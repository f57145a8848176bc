#include "hosts/web/canvas_picture.h"

#include <algorithm>
#include <cstring>

namespace spin {
namespace {

constexpr int kMaxHeight = 480;

std::uint32_t rgbaBytes(const Rgb& colour) {
  const std::uint8_t bytes[4] = {colour.r, colour.g, colour.b, 255};
  std::uint32_t packed = 0;
  std::memcpy(&packed, bytes, sizeof packed);
  return packed;
}

}  // namespace

CanvasPicture::CanvasPicture()
    : lastIndices_(static_cast<std::size_t>(kWidth) * kMaxHeight),
      rgba_(lastIndices_.size()) {
  indices_.reserve(lastIndices_.size());
}

CanvasPicture::Band CanvasPicture::update(const EmulatedDisplay& display) {
  display.renderIndices(indices_);
  const int height = display.height();
  const bool whole = height != lastHeight_;
  const auto palette = display.shownPalette();
  // The attributes whose colour is not what the canvas shows.
  std::uint32_t recoloured = 0;
  for (std::size_t i = 0; i < palette.size(); ++i) {
    const std::uint32_t colour = rgbaBytes(palette[i]);
    if (colour != colours_[i]) recoloured |= 1u << i;
    colours_[i] = colour;
  }
  Band band{height, 0};
  std::uint32_t* out = rgba_.data();
  for (int y = 0; y < height; ++y) {
    const std::size_t at = static_cast<std::size_t>(y) * kWidth;
    const std::uint8_t* row = indices_.data() + at;
    std::uint8_t* last = lastIndices_.data() + at;
    bool changed = whole || std::memcmp(row, last, kWidth) != 0;
    for (int x = 0; !changed && recoloured != 0 && x < kWidth; ++x) {
      changed = (recoloured >> (row[x] & 15) & 1) != 0;
    }
    if (!changed) continue;
    for (int x = 0; x < kWidth; ++x) out[at + x] = colours_[row[x] & 15];
    std::memcpy(last, row, kWidth);
    band.top = std::min(band.top, y);
    band.bottom = y + 1;
  }
  lastHeight_ = height;
  return band.empty() ? Band{} : band;
}

}  // namespace spin
