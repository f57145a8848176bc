#include "hosts/screen/presentation_policy.h"

#include "hosts/screen/changed_rects.h"

namespace spin {
namespace {

// Unmarked blocks between two marked ones in a row that are drawn rather
// than split into two rectangles: each rectangle costs the window system
// a request of its own.
constexpr int kLongestGap = 2;
// More than one block in this many changed: each row of blocks is drawn
// from its first changed block to its last (sliding colours change about
// a quarter of the blocks of a full trail, a grid of rings nearly all).
constexpr std::size_t kDenseBeyond = 2;
// More than one block in this many written: the whole picture is drawn.
constexpr std::size_t kWrittenBeyond = 4;

}  // namespace

PresentationPolicy::PresentationPolicy() {
  rects_.reserve(EmulatedDisplay::kMaxBlocks);
}

Presentation PresentationPolicy::decide(bool collected, const ChangeTracker& changes,
                                        bool fillsPossible) {
  rectsKnown_ = false;
  if (!collected) return Presentation::kNothing;
  const std::size_t blocks = changes.blocks().size();
  // Written all over the picture (a full grid of rings): all of it in one
  // sweep.
  const bool changesWhole = changes.whole() || changes.writtenBlocks() * kWrittenBeyond > blocks;
  // Past a share of the picture, writing rows in one sweep is cheaper than
  // looking for what changed.
  if (!changesWhole) sparse_ = changes.markedBlocks() * kDenseBeyond <= blocks;
  imageWhole_ = changesWhole || stale_;
  if (!changesWhole && sparse_ && fillsPossible) {
    if (fillPause_ == 0) return Presentation::kFills;
    --fillPause_;
  }
  return imageWhole_ ? Presentation::kWhole : Presentation::kParts;
}

Presentation PresentationPolicy::fillsRefused() {
  fillPause_ = kFillPause;
  return imageWhole_ ? Presentation::kWhole : Presentation::kParts;
}

const std::vector<FitRect>& PresentationPolicy::rects(const ChangeTracker& changes) {
  if (!rectsKnown_) {
    rectsOfBlocks(changes.blocks(), EmulatedDisplay::kBlockColumns, changes.blockRows(),
                  EmulatedDisplay::kBlockSize, changes.height(),
                  sparse_ ? kLongestGap : EmulatedDisplay::kBlockColumns, rects_);
    rectsKnown_ = true;
  }
  return rects_;
}

}  // namespace spin
