#include "hosts/live/live_host.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "hosts/capture/host_messages.h"
#include "hosts/capture/output_file.h"
#include "hosts/capture/settings_reader.h"
#include "hosts/host/signal_exit.h"
#include "hosts/live/live_text_screen.h"
#include "services/text.h"

namespace spin {
namespace {

constexpr int kFallbackFrameRate = 60;

bool debugTimingAsked() {
  const char* setting = std::getenv("SPIN_DEBUG_TIMING");
  return setting != nullptr && parseSwitch(setting).value_or(false);
}

}  // namespace

bool liveSettingsFromEnvironment(LiveSettings& settings, std::string& error) {
  return frameRateFromEnvironment(settings.framesPerSecond, error) &&
         captureSettingsFromEnvironment(settings.capture, error) &&
         checkOutputs(outputsOf(settings.capture), error);
}

LiveHost::LiveHost(int argc, char** argv, CaptureSettings capture)
    : started_(Steady::now()),
      debugTiming_(debugTimingAsked()),
      programName_(programNameOf(argc, argv)),
      keys_([this](int timeoutMs) { pumpWhileWaiting(timeoutMs); }),
      machine_(argc, argv, std::move(capture), keys_, *this, [this] { pumpWhileWaiting(0); }) {}

bool LiveHost::startLive(std::string& error) {
  installExitSignals();
  return machine_.openCaptures(error);
}

void LiveHost::paceFrames(std::optional<int> framesPerSecond, int refreshRate) {
  pacer_.emplace(framesPerSecond ? *framesPerSecond
                                 : (refreshRate > 0 ? refreshRate : kFallbackFrameRate));
}

int LiveHost::finish(int status) {
  if (debugTiming_) reportCounts(std::chrono::duration<double>(Steady::now() - started_).count());
  machine_.stopSound();
  endShow();
  status = machine_.finishCaptures(status);
  leaveText();
  closeLive();
  return status;
}

void LiveHost::closeLive() {
  machine_.stopSound();
  closeScreen();
}

void LiveHost::leaveText() {
  leaveTextScreen(machine_.display);
}

void LiveHost::frameDone() {
  throwIfExitSignalled();
  pumpEvents(0);
  show();
  if (pacer_) pacer_->holdFrame();
}

void LiveHost::idle() {
  throwIfExitSignalled();
  pumpEvents(0);
  if (pacer_ && pacer_->takeFrameIfDue()) show();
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
  if (!firstFrameShown_) noteFirstFrame();
}

void LiveHost::noteFirstFrame() {
  firstFrameShown_ = true;
  if (!debugTiming_) return;
  const std::chrono::duration<double, std::milli> took = Steady::now() - started_;
  char line[64];
  std::snprintf(line, sizeof line, "first frame shown %.1f ms after start", took.count());
  reportLine(programName_, line);
}

}  // namespace spin
