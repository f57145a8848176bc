/*
 * Books each tone on the time line before any waiting, then hands it to the output with the booked
 * times.
 */
#include "hosts/web/web_tone_queue.h"

namespace spin {

void WebToneQueue::enqueue(const Tone& tone) {
  const double now = output_.now();
  const double appended = timeline_.enqueue(tone, now);
  const PlayedTone entry = timeline_.played().back();
  if (appended > now) output_.waitUntil(appended);
  // A rest takes its time on the line but plays nothing.
  if (tone.frequency > 0) output_.play(tone.frequency, entry.start, entry.end);
}

void WebToneQueue::waitUntilNearlyDone() {
  const double now = output_.now();
  const double done = timeline_.nearlyDoneTime(now);
  if (done > now) output_.waitUntil(done);
}

void WebToneQueue::silence() {
  timeline_.silence(output_.now());
  // Tones already handed over would otherwise sound on.
  output_.hush();
}

}  // namespace spin
