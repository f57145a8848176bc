// How a screen hands on what changed: nothing, the whole picture, the
// changed parts as images, or the changed pixels as filled rectangles.
// Fills cost the display server least when few pixels changed, but leave
// the screen's own image of the picture behind, so the next image must be
// whole; after a picture with too many rectangles for fills, images are
// used for a while before fills are tried again.
#pragma once

#include <vector>

#include "hosts/screen/change_tracker.h"
#include "hosts/screen/screen_fit.h"

namespace spin {

enum class Presentation { kNothing, kWhole, kParts, kFills };

class PresentationPolicy {
 public:
  // Pictures presented as images, after one with too many rectangles for
  // fills, before fills are tried again: the way back to fills is free, the
  // way from them costs a whole picture.
  static constexpr int kFillPause = 30;

  PresentationPolicy();

  // Decides for the changes just collected (collected: what collect
  // returned). fillsPossible: the screen can draw this picture as fills
  // (an X11 window, whole factors).
  Presentation decide(bool collected, const ChangeTracker& changes, bool fillsPossible);
  // The fills needed too many rectangles and drew nothing: the image
  // presentation to use instead.
  Presentation fillsRefused();
  // Whether an image writer may leave alone the pixels of a part that are
  // as they were (few changed), rather than write all in one sweep.
  bool keep() const { return !imageWhole_ && sparse_; }
  // The source rectangles of kParts, worked out when first asked for.
  const std::vector<FitRect>& rects(const ChangeTracker& changes);
  // The presentation decided was shown (the screen's image holds an older
  // picture after fills).
  void presented(Presentation presentation) { stale_ = presentation == Presentation::kFills; }

 private:
  bool imageWhole_ = true;
  bool sparse_ = false;
  bool stale_ = false;
  bool rectsKnown_ = false;
  int fillPause_ = 0;
  std::vector<FitRect> rects_;
};

}  // namespace spin
