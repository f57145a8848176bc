/*
 * Turns the waits the tone timeline reports into passing time; when there is no wait, passTo is
 * skipped and the observer is not told.
 */
#include "hosts/timeline/virtual_tone_sink.h"

namespace spin {

void VirtualToneSink::enqueue(const Tone& tone) {
  const double appended = timeline_.enqueue(tone, time_.now());
  if (appended > time_.now()) time_.passTo(appended);
}

void VirtualToneSink::waitUntilNearlyDone() {
  const double done = timeline_.nearlyDoneTime(time_.now());
  if (done > time_.now()) time_.passTo(done);
}

void VirtualToneSink::silence() {
  timeline_.silence(time_.now());
}

}  // namespace spin
