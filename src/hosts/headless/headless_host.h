// The headless host: no window, no sound device, virtual time. Runs are
// deterministic: the same settings give the same trace, pictures and sound.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "hosts/capture/capture_settings.h"
#include "hosts/capture/key_script.h"
#include "hosts/host/host.h"
#include "machine/display/emulated_display.h"

namespace spin {

struct HeadlessSettings {
  double clockStart = kDefaultClockStart;  // SPIN_CLOCK=START[+STEP]
  double clockStep = kDefaultClockStep;
  std::vector<ScriptedKey> keys;       // SPIN_KEYS, in time order
  double until = 60.0;                 // SPIN_UNTIL
  std::string tracePath;               // SPIN_TRACE
  bool recordTrace = false;            // keep the trace lines in memory (tests)
  std::vector<ScheduledShot> shots;    // SPIN_SHOTS
  std::string wavPath;                 // SPIN_WAV
  VideoSettings video;                 // SPIN_VIDEO and its settings
  std::vector<std::string> arguments;  // the program's arguments (argv[1..])
  bool printFinalText = true;          // the text screen to standard output at the end
  std::string programName = "spin";    // what messages begin with
};

// Reads the SPIN_* variables; on a malformed value returns false with a
// one-line message in error.
bool headlessSettingsFromEnvironment(HeadlessSettings& settings, std::string& error);

class HeadlessHost final : public Host {
 public:
  explicit HeadlessHost(HeadlessSettings settings);
  ~HeadlessHost() override;

  Platform& platform() override;
  int finish(int status) override;

  EmulatedDisplay& display();
  // Virtual seconds since the start.
  double elapsed() const;
  // The trace lines so far when recordTrace is set.
  const std::vector<std::string>& trace() const;
  // Text written to standard output at the end (the text screen), kept here
  // as well for tests.
  const std::string& finalText() const;
  // A trace, shot or sound file could not be written (reported on standard
  // error); the run should not end with status 0.
  bool outputFailed() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The headless host with the settings of the environment and the given
// arguments; nullptr with a one-line reason when a setting is malformed or
// an output cannot be created.
std::unique_ptr<Host> makeHeadlessHost(int argc, char** argv, std::string& error);

}  // namespace spin
