// The page's canvas as a screen: the changed band of rows handed to the
// page, as indices with the palette or as RGBA pixels, whichever the page
// asks for.
#pragma once

#include <cstdint>
#include <limits>

#include "hosts/screen/screen.h"
#include "hosts/web/canvas_picture.h"

namespace spin {

class CanvasScreen final : public Screen {
 public:
  void show(const EmulatedDisplay& display) override;
  const ScreenCounts& counts() const override { return counts_; }

 private:
  CanvasPicture picture_;
  std::uint64_t shownChange_ = std::numeric_limits<std::uint64_t>::max();
  ScreenCounts counts_;
};

}  // namespace spin
