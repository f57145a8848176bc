/*
 * Runs a program in virtual time and collects its screenshots, video, sound and trace. Impl owns
 * the whole machine and passes its parts to the program as a Platform, wrapped in a tracing one
 * when a trace is wanted. While time passes, CapturesOnTime feeds the screenshots and the video;
 * finish() then writes or closes the outputs that need the complete run. Outputs that cannot be
 * opened at the start stop the construction with an exception, while failures in finish() are
 * reported and turn a status of 0 into 1.
 */
#include "hosts/headless/headless_host.h"

#include <cstdio>
#include <optional>
#include <stdexcept>

#include "hosts/capture/host_messages.h"
#include "hosts/capture/output_file.h"
#include "hosts/capture/shot_schedule.h"
#include "hosts/capture/sound_file.h"
#include "hosts/capture/text_screen.h"
#include "hosts/capture/video_recorder.h"
#include "hosts/headless/headless_settings.h"
#include "hosts/host/signal_exit.h"
#include "hosts/timeline/timeline.h"
#include "machine/lcg24_random.h"
#include "machine/program_system.h"
#include "machine/sound/music_interpreter.h"
#include "machine/trace/traced_platform.h"
#include "services/text.h"

namespace spin {
namespace {

// Screenshots and the video follow virtual time; an exit signal ends the
// run at its next step, as the end of the run would.
struct CapturesOnTime final : TimeObserver {
  CapturesOnTime(ShotSchedule& schedule, std::optional<VideoRecorder>& recorder,
                 const VirtualToneSink& sound)
      : shots(schedule), video(recorder), tones(sound) {}
  // The signal check comes last because it may leave by an exception; the captures due at this
  // time are done by then.
  void timeReached(double now) override {
    shots.timeReached(now);
    if (video) video->timeReached(now, tones.timeline().played());
    throwIfExitSignalled();
  }
  ShotSchedule& shots;
  std::optional<VideoRecorder>& video;
  const VirtualToneSink& tones;
};

bool videoWantsTones(const VideoSettings& video) {
  return !video.path.empty() && videoHasSound(video.format);
}

// The last value is true only when something will read the played tones: a sound file, or a video
// whose format has sound.
TimelineSettings timelineOf(const HeadlessSettings& settings) {
  return {settings.until, settings.clockStart, settings.clockStep, settings.keys,
          !settings.wavPath.empty() || videoWantsTones(settings.video)};
}

}  // namespace

struct HeadlessHost::Impl {
  explicit Impl(HeadlessSettings fromSettings)
      : settings(std::move(fromSettings)),
        shots(display, settings.shots),
        capturesOnTime(shots, video, timeline.tones),
        timeline(timelineOf(settings), &capturesOnTime),
        music(timeline.tones),
        system(commandTailOf(settings.arguments), timeline.tones),
        services{display, timeline.keyboard, timeline.clock, random, music,
                 system,  timeline.presenter} {
    // A failure here or at the trace file below throws out of the constructor, and
    // makeHeadlessHost turns the exception into its error text.
    if (!settings.video.path.empty()) {
      std::string error;
      if (!video.emplace(display, settings.video).open(error)) throw std::runtime_error(error);
    }
    if (!settings.tracePath.empty()) {
      traceOutput.emplace(settings.tracePath);
      if (traceOutput->isOpen()) traceFile.emplace(traceOutput->writePath());
      if (!traceFile || !traceFile->isOpen()) {
        throw std::runtime_error("SPIN_TRACE: cannot write " +
                                 setting_text::quoted(settings.tracePath));
      }
    }
    // With both a file and memory wanted, the tee gets both sinks; with one, that sink is used
    // directly. With neither, traced stays empty and platform() returns the plain services.
    TraceSink* sink = nullptr;
    if (traceFile && settings.recordTrace) {
      sink = &tee.emplace(*traceFile, traceLines);
    } else if (traceFile) {
      sink = &*traceFile;
    } else if (settings.recordTrace) {
      sink = &traceLines;
    }
    if (sink != nullptr) traced.emplace(services, *sink);
  }

  // Reports the problem and lets the caller go on, so one failed output does not keep finish()
  // from writing the others.
  void reportFailure(const std::string& message) {
    reportLine(settings.programName, message);
    outputFailed = true;
  }

  // Members are constructed in the order declared here, and later ones are built from earlier
  // ones: shots from display and settings, music and system from timeline, services from nearly
  // all of them. Keep that order when adding or moving a member.
  HeadlessSettings settings;
  EmulatedDisplay display;
  ShotSchedule shots;
  std::optional<VideoRecorder> video;
  CapturesOnTime capturesOnTime;
  Timeline timeline;
  Lcg24Random random;
  MusicInterpreter music;
  ProgramSystem system;
  Platform services;

  MemoryTraceSink traceLines;
  std::optional<OutputFile> traceOutput;  // outlives the file written into it
  std::optional<FileTraceSink> traceFile;
  std::optional<TeeTraceSink> tee;
  // Built from services and a sink that may be any of the members above, so it is declared after
  // them and destroyed before them.
  std::optional<TracedPlatform> traced;

  std::string finalText;
  bool finished = false;
  bool outputFailed = false;
};

HeadlessHost::HeadlessHost(HeadlessSettings settings)
    : impl_(std::make_unique<Impl>(std::move(settings))) {}

HeadlessHost::~HeadlessHost() = default;

// The choice is settled in the constructor, so repeated calls return the same platform.
Platform& HeadlessHost::platform() {
  return impl_->traced ? impl_->traced->platform() : impl_->services;
}

int HeadlessHost::finish(int status) {
  Impl& host = *impl_;
  // Outputs are closed and committed once; a later call returns its status unchanged.
  if (host.finished) return status;
  host.finished = true;

  host.shots.takeEndShots(host.timeline.time.now());
  for (const std::string& problem : host.shots.problems()) host.reportFailure(problem);
  // Must precede the two reads of played() below, so that the video and the sound file both get
  // the tones as they stand after the silence.
  host.timeline.tones.silence();
  const HeadlessSettings& settings = host.settings;
  if (std::string error;
      host.video && !host.video->finish(host.timeline.time.now(),
                                        host.timeline.tones.timeline().played(), error)) {
    host.reportFailure(error);
  }
  if (!settings.wavPath.empty() && !writeOutputFile(settings.wavPath, [&](const std::string& path) {
        return writeSoundFile(path, host.timeline.tones.timeline().played(),
                              host.timeline.time.now());
      })) {
    host.reportFailure("SPIN_WAV: cannot write " + setting_text::quoted(settings.wavPath));
  }
  // The trace is closed before the commit, and a failed close skips the commit.
  if (host.traceFile && !(host.traceFile->close() && host.traceOutput->commit())) {
    host.reportFailure("SPIN_TRACE: cannot write " + setting_text::quoted(settings.tracePath));
  }
  // A graphics mode gives way to the start-up text mode, which shows nothing.
  if (host.display.isTextMode()) {
    // Kept even when printing is turned off; after a run that ends in a graphics mode it stays
    // empty.
    host.finalText = renderTextScreen(host.display, TextColours::kNone);
    if (settings.printFinalText) {
      std::fwrite(host.finalText.data(), 1, host.finalText.size(), stdout);
      std::fflush(stdout);
    }
  }
  // A failed output changes only a status of 0: 0 becomes 1, while 3 stays 3.
  return status == 0 && host.outputFailed ? 1 : status;
}

EmulatedDisplay& HeadlessHost::display() {
  return impl_->display;
}
double HeadlessHost::elapsed() const {
  return impl_->timeline.time.now();
}
const std::vector<std::string>& HeadlessHost::trace() const {
  return impl_->traceLines.lines();
}
const std::string& HeadlessHost::finalText() const {
  return impl_->finalText;
}
bool HeadlessHost::outputFailed() const {
  return impl_->outputFailed;
}

// Settings and output paths are checked before the signals are installed and the host is built, so
// a bad setting returns nullptr before any output is opened by the host. The program name is set
// before installExitSignals, which needs it.
std::unique_ptr<Host> makeHeadlessHost(int argc, char** argv, std::string& error) {
  HeadlessSettings settings;
  if (!headlessSettingsFromEnvironment(settings, error)) return nullptr;
  settings.programName = programNameOf(argc, argv);
  for (int i = 1; i < argc; ++i) settings.arguments.emplace_back(argv[i]);
  std::vector<NamedOutput> outputs =
      outputsOf(CaptureSettings{settings.shots, settings.wavPath, settings.video});
  // The trace is not part of CaptureSettings, so it is added by hand to be checked with the other
  // outputs.
  if (!settings.tracePath.empty())
    outputs.insert(outputs.begin(), {"SPIN_TRACE", settings.tracePath});
  if (!checkOutputs(outputs, error)) return nullptr;
  installExitSignals(settings.programName);  // before the video encoder starts its threads
  try {
    return std::make_unique<HeadlessHost>(std::move(settings));
  } catch (const std::exception& failure) {
    error = failure.what();
    return nullptr;
  }
}

}  // namespace spin
