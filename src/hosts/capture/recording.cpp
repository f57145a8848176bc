/*
 * Sits between the program and the tone player on a live host, stamping tones with the seconds
 * since construction and feeding them to the sound time line and the video. Regular calls to poll
 * take due screenshots and drive the video; finish ends all captures and gathers their problems.
 * Call open before the first poll, as it creates the video file.
 */
#include "hosts/capture/recording.h"

#include <utility>

#include "hosts/capture/output_file.h"
#include "hosts/capture/sound_file.h"

namespace spin {

LiveRecording::LiveRecording(const EmulatedDisplay& display, ToneSink& player,
                             CaptureSettings settings)
    : player_(player),
      shots_(display, settings.shots),
      wavPath_(std::move(settings.wavPath)),
      start_(std::chrono::steady_clock::now()) {
  // shots_ received a copy, so the list is still intact here.
  for (const ScheduledShot& shot : settings.shots) anyTimedShots_ = anyTimedShots_ || !shot.atEnd;
  if (!settings.video.path.empty()) {
    // The format has to be read before the next line moves the video settings away.
    videoSound_ = videoHasSound(settings.video.format);
    video_.emplace(display, std::move(settings.video));
  }
}

bool LiveRecording::open(std::string& error) {
  return !video_ || video_->open(error);
}

void LiveRecording::enqueue(const Tone& tone) {
  // The player may wait for room; the tone joins the time line when it
  // really was queued.
  player_.enqueue(tone);
  const double now = elapsed();
  if (!wavPath_.empty()) timeline_.enqueue(tone, now);
  if (videoSound_) video_->noteTone(tone, now);
}

void LiveRecording::silence() {
  player_.silence();
  const double now = elapsed();
  if (!wavPath_.empty()) timeline_.silence(now);
  if (videoSound_) video_->noteSilence(now);
}

double LiveRecording::elapsed() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void LiveRecording::poll() {
  if (!anyTimedShots_ && !video_) return;
  const double now = elapsed();
  if (anyTimedShots_) shots_.timeReached(now);
  if (video_) video_->poll(now);
}

std::vector<std::string> LiveRecording::finish() {
  // One end time serves all captures, so a slow write of one does not lengthen the next.
  const double end = elapsed();
  // Shots that fell due since the last poll are taken first; takeEndShots would report them as
  // missed.
  shots_.timeReached(end);
  shots_.takeEndShots(end);
  std::vector<std::string> problems = shots_.problems();
  if (!wavPath_.empty() && !writeOutputFile(wavPath_, [&](const std::string& path) {
        return writeSoundFile(path, timeline_.played(), end);
      })) {
    problems.push_back("SPIN_WAV: cannot write " + setting_text::quoted(wavPath_));
  }
  if (video_) {
    std::string error;
    if (video_->finish(end, error)) {
      videoSummary_ = video_->summary();
    } else {
      problems.push_back(error);
    }
  }
  return problems;
}

}  // namespace spin
