#include "hosts/capture/shot_schedule.h"

#include <algorithm>
#include <cstdio>

#include "hosts/capture/png_image.h"

namespace spin {

ShotSchedule::ShotSchedule(const EmulatedDisplay& display, std::vector<ScheduledShot> shots)
    : display_(display) {
  for (ScheduledShot& shot : shots) (shot.atEnd ? atEnd_ : timed_).push_back(std::move(shot));
  std::stable_sort(timed_.begin(), timed_.end(),
                   [](const ScheduledShot& a, const ScheduledShot& b) { return a.time < b.time; });
}

void ShotSchedule::timeReached(double now) {
  while (next_ < timed_.size() && timed_[next_].time <= now) take(timed_[next_++]);
}

void ShotSchedule::takeEndShots() {
  for (const ScheduledShot& shot : atEnd_) take(shot);
}

void ShotSchedule::take(const ScheduledShot& shot) {
  display_.renderRgb(pixels_);
  if (!writePng(shot.path, display_.width(), display_.height(), pixels_)) {
    std::fprintf(stderr, "SPIN_SHOTS: cannot write \"%s\"\n", shot.path.c_str());
    allWritten_ = false;
  }
}

}  // namespace spin
