#include "machine/sound/tone_timeline.h"

#include <algorithm>

namespace spin {

namespace {

// Entries play back to back, so their ends never decrease: the unfinished
// ones (end after t) are a tail of the list.
std::size_t firstUnfinished(const std::vector<PlayedTone>& played, double t) {
  const auto it = std::upper_bound(played.begin(), played.end(), t,
                                   [](double time, const PlayedTone& p) { return time < p.end; });
  return static_cast<std::size_t>(it - played.begin());
}

}  // namespace

double ToneTimeline::enqueue(const Tone& tone, double now) {
  double at = now;
  constexpr auto kCapacity = static_cast<std::size_t>(kToneQueueCapacity);
  for (std::size_t first = firstUnfinished(played_, at); played_.size() - first >= kCapacity;
       first = firstUnfinished(played_, at)) {
    at = played_[first].end;  // the oldest waiting entry has played by then
  }
  if (!keepsHistory_) {
    const auto finished = static_cast<std::ptrdiff_t>(firstUnfinished(played_, at));
    played_.erase(played_.begin(), played_.begin() + finished);
  }
  const double start = played_.empty() ? at : std::max(at, played_.back().end);
  played_.push_back({tone, start, start + tone.ticks * kToneTickSeconds});
  return at;
}

double ToneTimeline::nearlyDoneTime(double now) const {
  // Once the last entry has started, only it can still be sounding.
  if (played_.empty()) return now;
  return std::max(now, played_.back().start);
}

void ToneTimeline::silence(double now) {
  while (!played_.empty() && played_.back().start >= now) played_.pop_back();
  if (!played_.empty() && played_.back().end > now) played_.back().end = now;
}

}  // namespace spin
