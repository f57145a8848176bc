/*
 * Splits the requested shots into timed ones, kept in time order behind a cursor, and end shots.
 * Each due shot renders the screen as it is at that moment and writes it as a PNG; failures are
 * collected as text and do not stop the rest.
 */
#include "hosts/capture/shot_schedule.h"

#include <algorithm>
#include <cstdio>

#include "hosts/capture/capture_settings.h"
#include "hosts/capture/output_file.h"
#include "hosts/capture/png_image.h"

namespace spin {

ShotSchedule::ShotSchedule(const EmulatedDisplay& display, std::vector<ScheduledShot> shots)
    : display_(display) {
  for (ScheduledShot& shot : shots) (shot.atEnd ? atEnd_ : timed_).push_back(std::move(shot));
  // A stable sort keeps shots with equal times in the order they were given.
  std::stable_sort(timed_.begin(), timed_.end(),
                   [](const ScheduledShot& a, const ScheduledShot& b) { return a.time < b.time; });
}

void ShotSchedule::timeReached(double now) {
  while (next_ < timed_.size() && timed_[next_].time <= now) take(timed_[next_++]);
}

void ShotSchedule::takeEndShots(double end) {
  for (; next_ < timed_.size(); ++next_) {
    char times[128];
    std::snprintf(times, sizeof times, "the run ended at %g s, before the shot at %g s", end,
                  timed_[next_].time);
    problems_.push_back("SPIN_SHOTS: " + std::string(times) + " for " +
                        setting_text::quoted(timed_[next_].path) + " was due");
  }
  for (const ScheduledShot& shot : atEnd_) take(shot);
}

void ShotSchedule::take(const ScheduledShot& shot) {
  display_.renderRgb(pixels_);
  std::string why;
  const bool written = writeOutputFile(shot.path, [&](const std::string& path) {
    return writePng(path, display_.width(), display_.height(), pixels_, &why);
  });
  if (!written) {
    problems_.push_back("SPIN_SHOTS: cannot write " + setting_text::quoted(shot.path) +
                        (why.empty() ? "" : ": " + why));
  }
}

}  // namespace spin
