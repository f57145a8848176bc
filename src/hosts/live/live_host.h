// What every live host does alike: the live machine and its keys, the frame
// hooks with their pacing and waits, the exit signals, the debug timing and
// the end of the run. A host brings only its screen: it opens it, reads its
// events, presents the display, says whether it is closed, and closes it.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "hosts/capture/capture_settings.h"
#include "hosts/host/host.h"
#include "hosts/live/frame_pacer.h"
#include "hosts/live/live_keyboard.h"
#include "hosts/live/live_machine.h"
#include "hosts/screen/screen.h"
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
  // Pressed one a frame from the first frame of the show on, after the
  // intro (which drops the keys typed during it).
  bool pressKeysAtStart(std::string_view keys) final;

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
  // The screen is lost beyond use (its display connection broke): says
  // why in one line, finishes the captures without touching the screen,
  // removes what could not be finished and ends the process with status 1
  // (or by the exit signal that was ending it).
  [[noreturn]] void endWithoutScreen(std::string_view why);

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
  // What the screen counted, for SPIN_DEBUG_TIMING=1 (none: nothing to
  // report but the time).
  virtual const ScreenCounts* screenCounts() const { return nullptr; }
  // Notes the first picture once the screen counts one; a host that shows
  // frames itself calls it after each.
  void noteShown();

  // Frames and waits: the frame hooks of the program.
  void frameDone() override;
  void idle() override;
  // Key and music waits: the screen stays shown, events and signals are
  // seen.
  void pumpWhileWaiting(int timeoutMs);

  LiveMachine& machine() { return machine_; }
  LiveKeyboard& keys() { return keys_; }
  const std::string& programName() const { return programName_; }

 private:
  using Steady = std::chrono::steady_clock;

  void show();
  void pressNextStartKey();

  Steady::time_point started_;
  bool debugTiming_;
  std::optional<double> firstPictureMs_;
  bool capturesFinished_ = false;
  std::string programName_;
  LiveKeyboard keys_;
  LiveMachine machine_;
  std::optional<FramePacer> pacer_;
  std::string startKeys_;
  std::size_t nextStartKey_ = 0;
};

}  // namespace spin
