#include "hosts/live/live_host.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/errors.h"

namespace spin {
namespace {

char program_name[] = "spin";
char* arguments[] = {program_name, nullptr};

// A screen that notes what the skeleton asks of it.
class NotingHost final : public LiveHost {
 public:
  NotingHost() : LiveHost(1, arguments, {}) {}
  ~NotingHost() override { closeLive(); }

  void pace(int framesPerSecond) { paceFrames(framesPerSecond, 0); }
  spin::Presenter& presenter() { return platform().presenter; }
  Keyboard& keyboard() { return platform().keyboard; }

  std::vector<std::string> log;
  bool screenClosed = false;
  int keyOnPump = -1;  // the pump that brings a key, counting from 1

 private:
  void pumpEvents(int timeoutMs) override {
    log.push_back("pump " + std::to_string(timeoutMs));
    if (static_cast<int>(log.size()) == keyOnPump) keys().push("k");
  }
  void present() override { log.emplace_back("present"); }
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

TEST(LiveHost, TheEndPutsTheScreenBackAfterTheShowAndKeepsTheStatus) {
  for (const int status : {0, 3, 143}) {
    NotingHost host;
    EXPECT_EQ(host.finish(status), status);
    EXPECT_EQ(host.log, (Log{"end show", "leave text", "close"})) << status;
  }
}

}  // namespace
}  // namespace spin
