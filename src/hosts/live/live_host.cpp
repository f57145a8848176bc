/*
 * Drives a live show from the program's own calls: frameDone, idle and pumpWhileWaiting first
 * throw if an exit signal has arrived, then read the screen's events, then may show a picture. The
 * keyboard and the machine call back into pumpWhileWaiting, so events are still read while the
 * program waits for a key or for room in the music queue. Without a call to paceFrames there is no
 * pacer: frameDone then does not hold the frame, and the waits show nothing. finish ends the run
 * in order, while endWithoutScreen ends the process without touching the screen.
 */
#include "hosts/live/live_host.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "hosts/capture/host_messages.h"
#include "hosts/capture/output_file.h"
#include "hosts/capture/settings_reader.h"
#include "hosts/host/last_resorts.h"
#include "hosts/host/signal_exit.h"
#include "hosts/live/live_text_screen.h"
#include "hosts/live/screen_report.h"
#include "services/text.h"

namespace spin {
namespace {

constexpr int kFallbackFrameRate = 60;

// An unset or unreadable value counts as off.
bool debugTimingAsked() {
  const char* setting = std::getenv("SPIN_DEBUG_TIMING");
  return setting != nullptr && parseSwitch(setting).value_or(false);
}

}  // namespace

// Stops at the first step that fails, so error keeps that step's message. The outputs are checked
// last because they are derived from the capture settings just read.
bool liveSettingsFromEnvironment(LiveSettings& settings, std::string& error) {
  return frameRateFromEnvironment(settings.framesPerSecond, error) &&
         captureSettingsFromEnvironment(settings.capture, error) &&
         checkOutputs(outputsOf(settings.capture), error);
}

// keys_ is declared before machine_, which takes a reference to it. Both callbacks capture this
// and reach the virtual pumpEvents and pacer_, which is constructed later, so neither may run
// during construction.
LiveHost::LiveHost(int argc, char** argv, CaptureSettings capture)
    : started_(Steady::now()),
      debugTiming_(debugTimingAsked()),
      programName_(programNameOf(argc, argv)),
      keys_([this](int timeoutMs) { pumpWhileWaiting(timeoutMs); }),
      machine_(argc, argv, std::move(capture), keys_, *this, [this] { pumpWhileWaiting(0); }) {}

bool LiveHost::startLive(std::string& error) {
  installExitSignals(programName_);
  return machine_.openCaptures(error);
}

void LiveHost::paceFrames(std::optional<int> framesPerSecond, int refreshRate) {
  // Tests whether a rate was given, not its value: a given 0 is passed on as 0. With none given, a
  // refresh rate of 75 gives 75, and 0 gives 60.
  pacer_.emplace(framesPerSecond ? *framesPerSecond
                                 : (refreshRate > 0 ? refreshRate : kFallbackFrameRate));
}

int LiveHost::finish(int status) {
  if (debugTiming_) {
    // Measured first, so that the time spent finishing the captures is not counted in the rate.
    const double seconds = std::chrono::duration<double>(Steady::now() - started_).count();
    const ScreenCounts* counts = screenCounts();
    const std::string line =
        screenReport(counts ? *counts : ScreenCounts{}, seconds, firstPictureMs_);
    std::fprintf(stderr, "%s\n", line.c_str());
  }
  machine_.stopSound();
  endShow();
  status = machine_.finishCaptures(status);
  capturesFinished_ = true;
  leaveText();
  closeLive();
  return status;
}

void LiveHost::closeLive() {
  machine_.stopSound();
  closeScreen();
}

void LiveHost::endWithoutScreen(std::string_view why) {
  reportLine(programName_, why);
  machine_.stopSound();
  // Lost while the screen closed at the end: the captures are done.
  if (!capturesFinished_) machine_.finishCaptures(1);
  runLastResorts();
  endByNotedSignal();
  // _Exit runs no destructors and flushes no streams, so the buffered output is written here, and
  // no destructor gets to close the broken screen.
  std::fflush(nullptr);
  std::_Exit(1);
}

void LiveHost::leaveText() {
  leaveTextScreen(machine_.display);
}

bool LiveHost::pressKeysAtStart(std::string_view keys) {
  startKeys_ = keys;
  nextStartKey_ = 0;
  return true;
}

void LiveHost::pressNextStartKey() {
  // One a frame, as the program reads them, and only once the keys typed
  // before have been read.
  if (nextStartKey_ >= startKeys_.size() || keys_.waiting() > 0) return;
  // With "ab", the first frame queues a; b follows on a later frame, once the program has taken a.
  keys_.push(std::string(1, startKeys_[nextStartKey_++]));
}

void LiveHost::frameDone() {
  throwIfExitSignalled();
  pumpEvents(0);
  // After the events, so that a key typed just now is queued first and holds the next start key
  // back.
  pressNextStartKey();
  show();
  if (pacer_) pacer_->holdFrame();
}

void LiveHost::idle() {
  throwIfExitSignalled();
  pumpEvents(0);
  if (pacer_ && pacer_->takeFrameIfDue()) show();
  // Keeps a program that idles in a loop from using a whole processor core.
  std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void LiveHost::pumpWhileWaiting(int timeoutMs) {
  throwIfExitSignalled();
  pumpEvents(timeoutMs);
  if (pacer_ && pacer_->takeFrameIfDue()) show();
}

void LiveHost::show() {
  // Nothing is drawn once a signal has asked for the end.
  throwIfExitSignalled();
  if (closed()) return;
  present();
  machine_.recording().poll();
  noteShown();
}

void LiveHost::noteShown() {
  if (firstPictureMs_) return;
  // A screen without counts counts its first present.
  const ScreenCounts* counts = screenCounts();
  // The screen has not counted a picture yet, so the time stays unset and the next call tries
  // again.
  if (counts != nullptr && counts->shown == 0) return;
  firstPictureMs_ = std::chrono::duration<double, std::milli>(Steady::now() - started_).count();
  if (debugTiming_) reportLine(programName_, firstPictureReport(*firstPictureMs_));
}

}  // namespace spin
