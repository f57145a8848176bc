// SPIN_SHOTS and SPIN_WAV on a live host, with times in seconds since the
// program started: screenshots of the emulated screen when their time has
// come, and the sound of the run from the tones as they were queued.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "hosts/capture/live_video_recorder.h"
#include "hosts/capture/shot_schedule.h"
#include "machine/display/emulated_display.h"
#include "machine/sound/tone_sink.h"
#include "machine/sound/tone_timeline.h"

namespace spin {

// Passes the tones on to the player and, when a sound file is wanted, notes
// them on a time line in real time.
class LiveRecording final : public ToneSink {
 public:
  LiveRecording(const EmulatedDisplay& display, ToneSink& player, CaptureSettings settings);

  // Creates the video file, when one is wanted; false with a message.
  bool open(std::string& error);

  void enqueue(const Tone& tone) override;
  void waitUntilNearlyDone() override { player_.waitUntilNearlyDone(); }
  void silence() override;

  // Seconds since the start.
  double elapsed() const;
  // Takes the screenshots that are due; cheap when none is.
  void poll();
  // The end shots, the sound file and the video; one line for each file
  // that could not be written or taken.
  std::vector<std::string> finish();
  // After finish: the video's frames written and dropped, or "" without one.
  const std::string& videoSummary() const { return videoSummary_; }

 private:
  ToneSink& player_;
  ShotSchedule shots_;
  std::string wavPath_;
  ToneTimeline timeline_;
  std::chrono::steady_clock::time_point start_;
  bool anyTimedShots_ = false;
  std::optional<LiveVideoRecorder> video_;
  bool videoSound_ = false;
  std::string videoSummary_;
};

}  // namespace spin
