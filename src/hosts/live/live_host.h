// What every live host does alike: the live machine and its keys, the frame
// hooks with their pacing and waits, the exit signals, the debug timing and
// the end of the run. A host brings only its screen: it opens it, reads its
// events, presents the display, says whether it is closed, and closes it.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "hosts/capture/capture_settings.h"
#include "hosts/host/host.h"
#include "hosts/live/frame_pacer.h"
#include "hosts/live/key_queue.h"
#include "hosts/live/live_machine.h"
#include "services/presenter.h"

namespace spin {

// The settings every live host reads: SPIN_FPS and the captures.
struct LiveSettings {
  std::optional<int> framesPerSecond;  // nullopt: the screen's own rate
  CaptureSettings capture;
};

// False with a one-line message when a setting is malformed or an output
// cannot be created.
bool liveSettingsFromEnvironment(LiveSettings& settings, std::string& error);

class LiveHost : public Host, private Presenter {
 public:
  Platform& platform() final { return machine_.platform(); }
  // Stops the sound, ends the show, finishes the captures, leaves the text
  // screen and closes the screen.
  int finish(int status) final;

 protected:
  LiveHost(int argc, char** argv, CaptureSettings capture);

  // Takes the exit signals and creates the captures that must exist before
  // the show. Call it before the host starts any thread; false with a
  // one-line message.
  bool startLive(std::string& error);
  // Frames are shown at most framesPerSecond times a second (0: no cap),
  // or, when that is not set, at the screen's refresh rate (60 when it
  // gives none).
  void paceFrames(std::optional<int> framesPerSecond, int refreshRate);
  // Silences the sound and closes the screen; a host's destructor calls it,
  // as its screen must close while the host is whole.
  void closeLive();

  // The screen's part. Reads the screen's pending events, waiting up to
  // timeoutMs for one (0: not at all); may throw ProgramExit (the screen
  // closed).
  virtual void pumpEvents(int timeoutMs) = 0;
  // Shows the display.
  virtual void present() = 0;
  // Nothing may be presented any more.
  virtual bool closed() const { return false; }
  // Puts the user's screen back; called more than once.
  virtual void closeScreen() = 0;
  // The show is over, before the captures are finished and say so.
  virtual void endShow() {}
  // After the captures: leaves the text screen on standard output.
  virtual void leaveText();
  // With SPIN_DEBUG_TIMING=1, at the end: what the screen did in seconds.
  virtual void reportCounts(double /*seconds*/) const {}

  // Frames and waits: the frame hooks of the program.
  void frameDone() override;
  void idle() override;
  // Key and music waits: the screen stays shown, events and signals are
  // seen.
  void pumpWhileWaiting(int timeoutMs);

  LiveMachine& machine() { return machine_; }
  KeyQueue& keys() { return keys_; }
  const std::string& programName() const { return programName_; }

 private:
  using Steady = std::chrono::steady_clock;

  void show();
  void noteFirstFrame();

  Steady::time_point started_;
  bool debugTiming_;
  bool firstFrameShown_ = false;
  std::string programName_;
  KeyQueue keys_;
  LiveMachine machine_;
  std::optional<FramePacer> pacer_;
};

}  // namespace spin
