/*
 * Passes tones and silences on to the real player and, when a WAV path is set, also notes them on
 * a time line. Screen shots and sound are timed by one steady clock that starts with the object.
 * During the run poll takes the shots that have come due; finish takes the rest that are due, then
 * the end shots, and writes the sound file.
 */
#include "platform/hosts/live_recording.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/audio/wav_file.h"
#include "platform/hosts/headless/headless_settings.h"

namespace spin {

bool recordingSettingsFromEnvironment(RecordingSettings& settings, std::string& error) {
  // The headless reader knows these two settings; the others are not ours.
  const auto lookup = [](const char* name) -> const char* {
    const bool ours = std::strcmp(name, "SPIN_SHOTS") == 0 || std::strcmp(name, "SPIN_WAV") == 0;
    return ours ? std::getenv(name) : nullptr;
  };
  HeadlessSettings parsed;
  // Parsed into a local first, so a bad value leaves the caller's settings as they were.
  if (!headlessSettingsFrom(lookup, parsed, error)) return false;
  settings.shots = std::move(parsed.shots);
  settings.wavPath = std::move(parsed.wavPath);
  return true;
}

LiveRecording::LiveRecording(const EmulatedDisplay& display, ToneSink& player,
                             RecordingSettings settings)
    : player_(player),
      shots_(display, settings.shots),
      wavPath_(std::move(settings.wavPath)),
      start_(std::chrono::steady_clock::now()) {
  // Only wavPath was moved out of settings above; the list of shots is still there to be read.
  for (const ScheduledShot& shot : settings.shots) anyTimedShots_ = anyTimedShots_ || !shot.atEnd;
}

void LiveRecording::enqueue(const Tone& tone) {
  // The player may wait for room; the tone joins the time line when it
  // really was queued.
  player_.enqueue(tone);
  if (!wavPath_.empty()) timeline_.enqueue(tone, elapsed());
}

void LiveRecording::silence() {
  player_.silence();
  if (!wavPath_.empty()) timeline_.silence(elapsed());
}

double LiveRecording::elapsed() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void LiveRecording::poll() {
  if (anyTimedShots_) shots_.timeReached(elapsed());
}

bool LiveRecording::finish() {
  // Read once, so that the last timed shots and the sound file share the same end.
  const double end = elapsed();
  shots_.timeReached(end);
  shots_.takeEndShots();
  bool written = shots_.allWritten();
  if (!wavPath_.empty() && !writeWav(wavPath_, timeline_.played(), end)) {
    std::fprintf(stderr, "SPIN_WAV: cannot write \"%s\"\n", wavPath_.c_str());
    written = false;
  }
  return written;
}

}  // namespace spin
