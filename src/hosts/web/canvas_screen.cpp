/*
 * Turns a new display state into at most one draw call: the change count drops repeats, the
 * picture narrows the rest to a band of rows, and each draw is counted as whole or partial.
 */
#include "hosts/web/canvas_screen.h"

#include "hosts/web/page_bridge.h"

namespace spin {

void CanvasScreen::show(const EmulatedDisplay& display) {
  if (display.changeCount() == shownChange_) return;
  shownChange_ = display.changeCount();
  const CanvasPicture::Band band = picture_.update(
      display, page::wantsRgba() ? CanvasPicture::Form::kRgba : CanvasPicture::Form::kIndices);
  // An empty band is still drawn when a colour changed, since indices alone would keep the old
  // colours.
  if (band.empty() && !picture_.paletteChanged()) return;
  page::draw(picture_.pixels(), picture_.palette(), picture_.paletteChanged(), picture_.width(),
             picture_.height(), band.top, band.bottom);
  if (band.top == 0 && band.bottom == picture_.height()) {
    counts_.countWhole();
  } else {
    counts_.countPartial();
    counts_.countPart(picture_.width(), band.bottom - band.top);
  }
}

}  // namespace spin
