// A recording of the screen on a live host, in real time: the show's thread
// copies the screen into one of a few slots when a frame's moment has come,
// and a thread of its own encodes them. When every slot is still waiting
// the frame is dropped (the one before lasts longer) and counted.
#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "hosts/capture/video_encoder.h"
#include "hosts/capture/video_picture.h"
#include "hosts/capture/video_recorder.h"
#include "hosts/capture/video_settings.h"
#include "machine/display/emulated_display.h"
#include "machine/sound/tone_timeline.h"

namespace spin {

class LiveVideoRecorder {
 public:
  static constexpr int kSlots = 8;

  LiveVideoRecorder(const EmulatedDisplay& display, VideoSettings settings,
                    VideoEncoderOpener openEncoder = openVideoEncoder);
  ~LiveVideoRecorder();  // an unfinished recording is abandoned

  // Creates the file and starts the encoding thread; false with a message.
  bool open(std::string& error);
  // The tones as the host queued them, seconds since the start.
  void noteTone(const Tone& tone, double now);
  void noteSilence(double now);
  // Copies the screen when a frame is due; cheap when none is.
  void poll(double now);
  // Records the screen as the program left it and writes the file; false
  // with a one-line message when it could not be written.
  bool finish(double end, std::string& error);
  // Once finished: how many frames were written and dropped, for the user.
  std::string summary() const;

  std::int64_t dropped() const { return dropped_; }
  std::int64_t written() const { return written_; }  // once finished

 private:
  struct Slot {
    ScreenPicture picture;
    std::int64_t frame = 0;
    double time = 0;
  };
  void queue(std::int64_t frame, double now, bool waitForRoom);
  void work();

  const EmulatedDisplay& display_;
  VideoSettings settings_;
  VideoEncoderOpener openEncoder_;
  VideoFile file_;
  VideoMoments moments_;
  VideoSoundFeed sound_;
  std::array<Slot, kSlots> slots_;
  std::mutex mutex_;
  std::condition_variable changed_;
  int first_ = 0;  // the oldest waiting slot
  int waiting_ = 0;
  bool closing_ = false;
  std::mutex tonesMutex_;
  ToneTimeline tones_;  // from the first tone not yet wholly in the video
  std::int64_t nextFrame_ = 0;
  std::uint64_t lastChange_ = 0;
  std::int64_t written_ = 0;
  std::int64_t dropped_ = 0;
  std::atomic<bool> failed_ = false;
  std::thread worker_;
};

}  // namespace spin
