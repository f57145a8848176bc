#include "hosts/web/web_host.h"

#include <emscripten.h>

#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "hosts/capture/capture_settings.h"
#include "hosts/capture/text_screen.h"
#include "hosts/host/host.h"
#include "hosts/live/live_clock.h"
#include "hosts/live/live_keyboard.h"
#include "hosts/live/screen_report.h"
#include "hosts/timeline/timeline.h"
#include "hosts/web/canvas_screen.h"
#include "hosts/web/dom_keys.h"
#include "hosts/web/page_bridge.h"
#include "hosts/web/web_tone_queue.h"
#include "machine/display/emulated_display.h"
#include "machine/lcg24_random.h"
#include "machine/program_system.h"
#include "machine/sound/music_interpreter.h"
#include "services/errors.h"
#include "services/text.h"

namespace spin {
namespace {

// A run on virtual time gives the browser its turn after this much work.
constexpr double kFixedTimeSliceSeconds = 0.02;

std::vector<std::string> wordsOf(const std::string& text) {
  std::vector<std::string> words;
  for (const std::string_view word : setting_text::blankSeparated(text)) words.emplace_back(word);
  return words;
}

// The text screen's bytes are characters 0..255; the page reads UTF-8.
std::string utf8OfBytes(const std::string& bytes) {
  std::string out;
  for (const char c : bytes) {
    const auto code = static_cast<unsigned char>(c);
    if (code < 0x80) {
      out += c;
    } else {
      out += static_cast<char>(0xC0 | code >> 6);
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  return out;
}

class WebHost final : public Host, private Presenter, private ToneOutput {
 public:
  explicit WebHost(const WebSettings& settings)
      : fixedTime_(settings.fixedTime),
        debugTiming_(settings.debugTiming),
        liveKeys_([this](int timeoutMs) { pump(timeoutMs); }),
        liveTones_(*this),
        timeline_({settings.until.value_or(std::numeric_limits<double>::infinity()),
                   settings.clockStart, settings.clockStep, settings.keys, false}),
        music_(toneSink()),
        system_(commandTailOf(wordsOf(settings.arguments)), toneSink()),
        platform_{display_,
                  fixedTime_ ? static_cast<Keyboard&>(timeline_.keyboard) : liveKeys_,
                  fixedTime_ ? static_cast<Clock&>(timeline_.clock) : liveClock_,
                  random_,
                  music_,
                  system_,
                  *this},
        sliceStart_(page::nowSeconds()),
        started_(sliceStart_) {}

  Platform& platform() override { return platform_; }

  int finish(int status) override {
    toneSink().silence();
    if (stopRequested_) return status;  // the page has moved on to another run
    show();
    if (debugTiming_) {
      // Standard output reaches the page's console as a plain line.
      const std::string line =
          screenReport(screen_.counts(), page::nowSeconds() - started_, firstPictureMs_);
      std::printf("%s\n", line.c_str());
      std::fflush(stdout);
    }
    const bool textMode = display_.isTextMode();
    page::reportEnd(status,
                    textMode ? utf8OfBytes(renderTextScreen(display_, TextColours::kNone)) : "",
                    textMode);
    return status;
  }

  // A key from the page; true when the program took it.
  bool keyDown(const DomKeyEvent& event) {
    if (fixedTime_ || stopRequested_) return false;
    DomKeyAction action = domKeyAction(event);
    switch (action.kind) {
      case DomKeyAction::kText:
        liveKeys_.push(std::move(action.text));
        return true;
      case DomKeyAction::kModifier:
        liveKeys_.pressModifier();
        return true;
      case DomKeyAction::kNothing:
        break;
    }
    return false;
  }
  void stop() { stopRequested_ = true; }
  char* keyText() { return keyText_; }

 private:
  ToneSink& toneSink() { return fixedTime_ ? static_cast<ToneSink&>(timeline_.tones) : liveTones_; }

  void checkStop() const {
    if (stopRequested_) throw ProgramExit{0};
  }

  void show() {
    screen_.show(display_);
    if (firstPictureMs_ || screen_.counts().shown == 0) return;
    firstPictureMs_ = (page::nowSeconds() - started_) * 1000.0;
    if (!debugTiming_) return;
    std::printf("%s\n", firstPictureReport(*firstPictureMs_).c_str());
    std::fflush(stdout);
  }

  // Virtual time runs as fast as it can, with the browser's turn now and
  // then so the page can paint and take clicks.
  void shareFixedTime() {
    if (page::nowSeconds() - sliceStart_ < kFixedTimeSliceSeconds) return;
    show();
    page::waitForFrame();
    checkStop();
    sliceStart_ = page::nowSeconds();
  }

  void frameDone() override {
    checkStop();
    if (fixedTime_) {
      timeline_.presenter.frameDone();
      shareFixedTime();
      return;
    }
    show();
    page::waitForFrame();
    checkStop();
  }

  void idle() override {
    checkStop();
    if (fixedTime_) {
      timeline_.presenter.idle();
      shareFixedTime();
      return;
    }
    show();
    page::sleepFor(1);
    checkStop();
  }

  // Key and music waits: the screen stays shown and the page's events come
  // in while the browser has its turn.
  void pump(int timeoutMs) {
    checkStop();
    if (timeoutMs <= 0) return;
    show();
    page::sleepFor(timeoutMs);
    checkStop();
  }

  double now() override { return page::nowSeconds(); }
  void waitUntil(double t) override {
    for (double left = t - now(); left > 0; left = t - now()) {
      pump(left >= 0.002 ? static_cast<int>(left * 1000) : 1);
    }
  }
  void play(int frequency, double start, double end) override {
    page::playTone(frequency, start, end);
  }
  void hush() override { page::hushTones(); }

  bool fixedTime_;
  bool debugTiming_;
  bool stopRequested_ = false;
  EmulatedDisplay display_;
  CanvasScreen screen_;
  LiveKeyboard liveKeys_;
  LiveClock liveClock_;
  WebToneQueue liveTones_;
  Timeline timeline_;
  Lcg24Random random_;
  MusicInterpreter music_;
  ProgramSystem system_;
  Platform platform_;
  double sliceStart_;
  double started_;
  std::optional<double> firstPictureMs_;
  char keyText_[32] = {};
};

}  // namespace

int runOnWebPage(const WebSettings& settings, ProgramMain program) {
  WebHost host(settings);
  page::attachHost(&host);
  const int status = runOnHost(host, program);
  page::attachHost(nullptr);
  return status;
}

}  // namespace spin

// The page's way in: its key events and its stop request, with the handle
// it was given.
extern "C" {

EMSCRIPTEN_KEEPALIVE char* spin_key_text(void* host) {
  return static_cast<spin::WebHost*>(host)->keyText();
}

// The key text was written into spin_key_text first.
EMSCRIPTEN_KEEPALIVE int spin_key_down(void* host, int ctrl, int alt, int repeat) {
  auto* web = static_cast<spin::WebHost*>(host);
  return web->keyDown({web->keyText(), ctrl != 0, alt != 0, repeat != 0}) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void spin_stop(void* host) {
  static_cast<spin::WebHost*>(host)->stop();
}
}
