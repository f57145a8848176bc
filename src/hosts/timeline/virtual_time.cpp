/*
 * Moves time forward, clamped to the end, and tells the observer before the throw, so the last
 * moment is seen too.
 */
#include "hosts/timeline/virtual_time.h"

#include "services/errors.h"

namespace spin {

void VirtualTime::passTo(double t) {
  if (t > now_) now_ = t < until_ ? t : until_;
  if (observer_ != nullptr) observer_->timeReached(now_);
  if (now_ >= until_) throw ProgramExit{0};
}

}  // namespace spin
