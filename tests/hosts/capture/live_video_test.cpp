#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <vector>

#include "hosts/capture/live_video_recorder.h"
#include "machine/display/emulated_display.h"

namespace spin {
namespace {

// An encoder that takes no picture until the test lets it, and notes the
// frames it was given.
struct Gate {
  std::mutex mutex;
  std::condition_variable opened;
  bool open = false;
  std::vector<std::int64_t> frames;
};
Gate* gate = nullptr;

struct HeldEncoder final : VideoEncoder {
  bool addPicture(const ScreenPicture&, std::int64_t frame) override {
    std::unique_lock lock(gate->mutex);
    gate->opened.wait(lock, [] { return gate->open; });
    gate->frames.push_back(frame);
    return true;
  }
  bool addSound(const std::int16_t*, int) override { return true; }
  bool finish(std::string&) override { return true; }
};

std::unique_ptr<VideoEncoder> openHeld(const VideoSettings&, const std::string&, std::string&) {
  return std::make_unique<HeldEncoder>();
}

TEST(LiveVideoRecorder, FramesThatFindTheQueueFullAreDroppedAndCounted) {
  Gate held;
  gate = &held;
  EmulatedDisplay display;
  display.setMode(12, 0, 0);
  VideoSettings settings;
  settings.path = testing::TempDir() + "held.gif";
  settings.format = VideoFormat::kGif;
  settings.framesPerSecond = 10;
  LiveVideoRecorder recorder(display, settings, openHeld);
  std::string error;
  ASSERT_TRUE(recorder.open(error)) << error;
  // Twenty frames fall due while the encoder is held: the slots take 8.
  for (int tenth = 0; tenth < 20; ++tenth) recorder.poll(tenth / 10.0);
  recorder.poll(1.95);  // no new frame is due
  EXPECT_EQ(recorder.dropped(), 12);
  {
    const std::lock_guard lock(held.mutex);
    held.open = true;
  }
  held.opened.notify_all();
  // The screen changed since: its last state is one frame more, at the
  // moment of the end.
  display.drawArc(0, 0, 0, 0, 10, 4);
  ASSERT_TRUE(recorder.finish(2.05, error)) << error;
  EXPECT_EQ(held.frames, (std::vector<std::int64_t>{0, 1, 2, 3, 4, 5, 6, 7, 20}));
  EXPECT_EQ(recorder.written(), 9);
  EXPECT_EQ(recorder.dropped(), 12);
  EXPECT_EQ(recorder.summary(),
            "SPIN_VIDEO: 9 frames written to \"" + settings.path + "\", 12 dropped");
  std::remove(settings.path.c_str());
  gate = nullptr;
}

}  // namespace
}  // namespace spin
