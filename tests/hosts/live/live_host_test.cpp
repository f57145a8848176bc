/*
 * Checks the order in which LiveHost calls on a screen: reading events, presenting, and putting
 * things back at the end. NotingHost overrides the screen's hooks to write each call into a log
 * and can bring in a key, close the screen or count pictures at a chosen moment. The tests drive
 * it through the presenter and the keyboard, as a program would, and compare the log, the keys
 * read or the timing report.
 */
#include "hosts/live/live_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "hosts/live/screen_report.h"
#include "services/errors.h"

namespace spin {
namespace {

// A writable array, because argv's elements are char* and a string literal does not convert to
// that.
char program_name[] = "spin";
char* arguments[] = {program_name, nullptr};

// A screen that notes what the skeleton asks of it.
class NotingHost final : public LiveHost {
 public:
  NotingHost() : LiveHost(1, arguments, {}) {}
  // Once this destructor has finished, virtual calls no longer reach the overrides below, so
  // closeLive() has to run here and not be left to the base class.
  ~NotingHost() override { closeLive(); }

  void pace(int framesPerSecond) { paceFrames(framesPerSecond, 0); }
  spin::Presenter& presenter() { return platform().presenter; }
  Keyboard& keyboard() { return platform().keyboard; }

  std::vector<std::string> log;
  bool screenClosed = false;
  int keyOnPump = -1;  // the pump that brings a key, counting from 1
  // Counts a picture from this present on, counting from 1; 0: no counts.
  int countFromPresent = 0;
  ScreenCounts counts;

 private:
  void pumpEvents(int timeoutMs) override {
    log.push_back("pump " + std::to_string(timeoutMs));
    // The pump's own entry is already in the log, and presents count as well: a value of 4 means
    // the fourth entry, which in the test of waits is the third pump.
    if (static_cast<int>(log.size()) == keyOnPump) keys().push("k");
  }
  void present() override {
    log.emplace_back("present");
    const auto presents = std::count(log.begin(), log.end(), "present");
    // The present has just been logged, so it counts itself; with countFromPresent at 2, the first
    // adds nothing and the second is the first picture counted.
    if (countFromPresent > 0 && presents >= countFromPresent) counts.countPartial();
  }
  const ScreenCounts* screenCounts() const override {
    return countFromPresent > 0 ? &counts : nullptr;
  }
  bool closed() const override { return screenClosed; }
  void closeScreen() override { log.emplace_back("close"); }
  void endShow() override { log.emplace_back("end show"); }
  void leaveText() override { log.emplace_back("leave text"); }
};

using Log = std::vector<std::string>;

TEST(LiveHost, AFrameReadsTheEventsFirstAndIsNotPresentedOnceTheScreenClosed) {
  NotingHost host;
  host.pace(0);
  host.presenter().frameDone();
  EXPECT_EQ(host.log, (Log{"pump 0", "present"}));
  // A closed screen still has its events read, but the frame adds no further "present".
  host.screenClosed = true;
  host.presenter().frameDone();
  EXPECT_EQ(host.log, (Log{"pump 0", "present", "pump 0"}));
}

TEST(LiveHost, WaitsShowTheScreenAtMostAtTheFrameRate) {
  NotingHost host;
  host.pace(1);  // one frame a second: only the first pump finds one due
  host.keyOnPump = 4;
  host.keyboard().waitKey();
  EXPECT_EQ(host.log, (Log{"pump 5", "present", "pump 5", "pump 5"}));
  EXPECT_EQ(host.keyboard().pollKey(), "k");
}

TEST(LiveHost, StartKeysComeOneAFrameOnceTheShowRunsAndAfterTheKeysTypedBefore) {
  NotingHost host;
  host.pace(0);
  ASSERT_TRUE(host.pressKeysAtStart("a=x"));
  // The intro's waits see none of them: it would drop them.
  host.presenter().idle();
  host.keyboard().pollKey();
  // One more than the present size picks the next entry, the pump of the first frameDone, so "k"
  // arrives just as the show begins.
  EXPECT_EQ(host.keyboard().pollKey(), "");
  // A key typed before the first frame is read first.
  host.keyOnPump = static_cast<int>(host.log.size()) + 1;
  std::string read;
  // Six frames for four keys: the last two polls find nothing, which leaves the two bare bars at
  // the end.
  for (int frame = 0; frame < 6; ++frame) {
    host.presenter().frameDone();
    read += host.keyboard().pollKey() + "|";
  }
  EXPECT_EQ(read, "k|a|=|x|||");
}

TEST(LiveHost, TheEndPutsTheScreenBackAfterTheShowAndKeepsTheStatus) {
  for (const int status : {0, 3, 143}) {
    NotingHost host;
    EXPECT_EQ(host.finish(status), status);
    // Compared while the host still lives, so the log shows what finish() did and nothing that its
    // destructor adds.
    EXPECT_EQ(host.log, (Log{"end show", "leave text", "close"})) << status;
  }
}

TEST(LiveHost, DebugTimingReportsTheFirstPictureTheScreenCountedAndTheCountsAtTheEnd) {
  setenv("SPIN_DEBUG_TIMING", "1", 1);
  NotingHost host;
  // The setting is needed only while the host is built; removing it at once keeps it from the
  // tests that follow.
  unsetenv("SPIN_DEBUG_TIMING");
  host.pace(0);
  host.countFromPresent = 2;  // the first present shows nothing
  testing::internal::CaptureStderr();
  host.presenter().frameDone();
  const std::string afterNothing = testing::internal::GetCapturedStderr();
  EXPECT_EQ(afterNothing, "");
  testing::internal::CaptureStderr();
  host.presenter().frameDone();
  host.presenter().frameDone();
  // A part 3 wide and 4 high adds one rectangle of 12 pixels, but no picture: the two shown are
  // the second and third presents.
  host.counts.countPart(3, 4);
  host.finish(0);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("spin: first picture shown "), std::string::npos) << said;
  // The first and the last place found are the same, so the line appears exactly once although two
  // pictures were counted.
  EXPECT_EQ(said.find("first picture shown"), said.rfind("first picture shown")) << said;
  EXPECT_NE(said.find("\npictures shown 2 in "), std::string::npos) << said;
  EXPECT_NE(said.find("2 of them partial with 1 rectangles of 12 pixels"), std::string::npos)
      << said;
}

// Scripts read this line, so its wording is compared whole. 120 pictures in 2 s make 60.0 a
// second; with no time passed the rate is given as 0.0, and with no first picture the text says
// "none shown".
TEST(ScreenReport, TheLineMeasuringScriptsRead) {
  ScreenCounts counts;
  counts.shown = 120;
  counts.partial = 100;
  counts.rectangles = 300;
  counts.pixels = 4000;
  counts.filled = 10;
  counts.fills = 50;
  EXPECT_EQ(screenReport(counts, 2.0, 85.5),
            "pictures shown 120 in 2.00 s (60.0 a second), the first after 85.5 ms, 100 of them "
            "partial with 300 rectangles of 4000 pixels, 10 drawn as 50 filled rectangles");
  EXPECT_EQ(screenReport(ScreenCounts{}, 0.0, std::nullopt),
            "pictures shown 0 in 0.00 s (0.0 a second), none shown, 0 of them partial with 0 "
            "rectangles of 0 pixels, 0 drawn as 0 filled rectangles");
}

}  // namespace
}  // namespace spin
