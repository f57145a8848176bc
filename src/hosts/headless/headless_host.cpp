#include "hosts/headless/headless_host.h"

#include <cstdio>
#include <optional>
#include <stdexcept>

#include "hosts/capture/scripted_keyboard.h"
#include "hosts/capture/shot_schedule.h"
#include "hosts/capture/text_screen.h"
#include "hosts/capture/virtual_clock.h"
#include "hosts/capture/virtual_presenter.h"
#include "hosts/capture/virtual_time.h"
#include "hosts/capture/virtual_tone_sink.h"
#include "hosts/capture/wav_file.h"
#include "hosts/headless/headless_settings.h"
#include "machine/lcg24_random.h"
#include "machine/program_system.h"
#include "machine/sound/music_interpreter.h"
#include "machine/trace/traced_platform.h"
#include "services/text.h"

namespace spin {
namespace {

// Screenshots follow virtual time.
struct ShotsOnTime final : TimeObserver {
  explicit ShotsOnTime(ShotSchedule& schedule) : shots(schedule) {}
  void timeReached(double now) override { shots.timeReached(now); }
  ShotSchedule& shots;
};

}  // namespace

struct HeadlessHost::Impl {
  explicit Impl(HeadlessSettings fromSettings)
      : settings(std::move(fromSettings)),
        shots(display, settings.shots),
        shotsOnTime(shots),
        time(settings.until, &shotsOnTime),
        clock(time, settings.clockStart, settings.clockStep),
        keyboard(time, settings.keys),
        toneSink(time, !settings.wavPath.empty()),
        music(toneSink),
        system(commandTailOf(settings.arguments), toneSink),
        presenter(time),
        services{display, keyboard, clock, random, music, system, presenter} {
    if (!settings.tracePath.empty()) {
      traceFile.emplace(settings.tracePath);
      if (!traceFile->isOpen()) {
        throw std::runtime_error("SPIN_TRACE: cannot write \"" + settings.tracePath + "\"");
      }
    }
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

  void reportFailure(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    outputFailed = true;
  }

  HeadlessSettings settings;
  EmulatedDisplay display;
  ShotSchedule shots;
  ShotsOnTime shotsOnTime;
  VirtualTime time;
  VirtualClock clock;
  ScriptedKeyboard keyboard;
  Lcg24Random random;
  VirtualToneSink toneSink;
  MusicInterpreter music;
  ProgramSystem system;
  VirtualPresenter presenter;
  Platform services;

  MemoryTraceSink traceLines;
  std::optional<FileTraceSink> traceFile;
  std::optional<TeeTraceSink> tee;
  std::optional<TracedPlatform> traced;

  std::string finalText;
  bool finished = false;
  bool outputFailed = false;
};

HeadlessHost::HeadlessHost(HeadlessSettings settings)
    : impl_(std::make_unique<Impl>(std::move(settings))) {}

HeadlessHost::~HeadlessHost() = default;

Platform& HeadlessHost::platform() {
  return impl_->traced ? impl_->traced->platform() : impl_->services;
}

int HeadlessHost::finish(int status) {
  Impl& host = *impl_;
  if (host.finished) return status;
  host.finished = true;

  host.shots.takeEndShots();
  if (!host.shots.allWritten()) host.outputFailed = true;
  host.toneSink.silence();
  const HeadlessSettings& settings = host.settings;
  if (!settings.wavPath.empty() &&
      !writeWav(settings.wavPath, host.toneSink.timeline().played(), host.time.now())) {
    host.reportFailure("SPIN_WAV: cannot write \"" + settings.wavPath + "\"");
  }
  if (host.traceFile && !host.traceFile->flush()) {
    host.reportFailure("SPIN_TRACE: cannot write \"" + settings.tracePath + "\"");
  }
  // A graphics mode gives way to the start-up text mode, which shows nothing.
  if (host.display.isTextMode()) {
    host.finalText = renderTextScreen(host.display, TextColours::kNone);
    if (settings.printFinalText) {
      std::fwrite(host.finalText.data(), 1, host.finalText.size(), stdout);
      std::fflush(stdout);
    }
  }
  return status == 0 && host.outputFailed ? 1 : status;
}

EmulatedDisplay& HeadlessHost::display() {
  return impl_->display;
}
double HeadlessHost::elapsed() const {
  return impl_->time.now();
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

std::unique_ptr<Host> makeHeadlessHost(int argc, char** argv, std::string& error) {
  HeadlessSettings settings;
  if (!headlessSettingsFromEnvironment(settings, error)) return nullptr;
  for (int i = 1; i < argc; ++i) settings.arguments.emplace_back(argv[i]);
  try {
    return std::make_unique<HeadlessHost>(std::move(settings));
  } catch (const std::exception& failure) {
    error = failure.what();
    return nullptr;
  }
}

}  // namespace spin
