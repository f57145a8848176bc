/*
 * Runs a program without a screen or live input: keys come from a script, time is virtual, and the
 * results are picture files, a WAV file, a trace and the final text. The constructor wires the
 * services together and adds tracing when a sink is wanted. platform() hands out the traced or the
 * plain services, and finish() writes what is left and records failures for outputFailed().
 */
#include "platform/hosts/headless/headless_host.h"

#include <cstdio>
#include <optional>
#include <stdexcept>

#include "platform/audio/wav_file.h"
#include "platform/hosts/headless/headless_presenter.h"
#include "platform/hosts/headless/scripted_keyboard.h"
#include "platform/hosts/headless/shot_schedule.h"
#include "platform/hosts/headless/virtual_clock.h"
#include "platform/hosts/headless/virtual_time.h"
#include "platform/hosts/headless/virtual_tone_sink.h"
#include "platform/music_interpreter.h"
#include "platform/program_system.h"
#include "platform/text.h"
#include "platform/text_screen.h"
#include "platform/trace/traced_platform.h"

namespace spin {

struct HeadlessHost::Impl {
  // Members are initialised in declaration order, and the order matters: settings comes first
  // because later initialisers read it, and time needs shots before clock, keyboard, sound and
  // presenter can share it.
  explicit Impl(HeadlessSettings fromSettings)
      : settings(std::move(fromSettings)),
        shots(display, settings.shots),
        time(settings.until, &shots),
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
    // File and memory can both be wanted, in which case the tee passes entries to the two of them.
    // With neither, sink stays null and no tracing layer is built.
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
  VirtualTime time;
  VirtualClock clock;
  ScriptedKeyboard keyboard;
  Lcg24Random random;
  VirtualToneSink toneSink;
  MusicInterpreter music;
  ProgramSystem system;
  HeadlessPresenter presenter;
  Platform services;

  MemoryTraceSink traceLines;
  std::optional<FileTraceSink> traceFile;
  std::optional<TeeTraceSink> tee;
  // Declared after the services and sinks it refers to, so it is destroyed before them.
  std::optional<TracedPlatform> traced;

  std::string finalText;
  bool finished = false;
  bool outputFailed = false;
};

HeadlessHost::HeadlessHost(HeadlessSettings settings)
    : impl_(std::make_unique<Impl>(std::move(settings))) {}

// Defined here because unique_ptr needs the complete Impl to delete it.
HeadlessHost::~HeadlessHost() = default;

Platform& HeadlessHost::platform() {
  return impl_->traced ? impl_->traced->platform() : impl_->services;
}

void HeadlessHost::finish(int) {
  Impl& host = *impl_;
  // Later calls do nothing, so files and final text are produced once.
  if (host.finished) return;
  host.finished = true;

  host.shots.takeEndShots();
  if (!host.shots.allWritten()) host.outputFailed = true;
  // Has to come before the timeline is read for the WAV file, which runs up to the current virtual
  // time.
  host.toneSink.silence();
  const HeadlessSettings& settings = host.settings;
  if (!settings.wavPath.empty() &&
      !writeWav(settings.wavPath, host.toneSink.timeline().played(), host.time.now())) {
    host.reportFailure("SPIN_WAV: cannot write \"" + settings.wavPath + "\"");
  }
  // A failed output is reported but does not stop the remaining ones.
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
}

EmulatedDisplay& HeadlessHost::display() {
  return impl_->display;
}
double HeadlessHost::elapsed() const {
  return impl_->time.now();
}
const std::vector<std::string>& HeadlessHost::trace() const {
  // Stays empty unless recordTrace was set, since the memory sink is otherwise not connected.
  return impl_->traceLines.lines();
}
const std::string& HeadlessHost::finalText() const {
  return impl_->finalText;
}
bool HeadlessHost::outputFailed() const {
  return impl_->outputFailed;
}

}  // namespace spin
