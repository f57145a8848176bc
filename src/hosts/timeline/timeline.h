// The services of a run on virtual time, built together on one time line:
// the clock, the scripted keys, the tone sink and the presenter. The
// headless host and the web page's fixed-time mode run on it.
#pragma once

#include <utility>
#include <vector>

#include "hosts/capture/key_script.h"
#include "hosts/timeline/scripted_keyboard.h"
#include "hosts/timeline/virtual_clock.h"
#include "hosts/timeline/virtual_presenter.h"
#include "hosts/timeline/virtual_time.h"
#include "hosts/timeline/virtual_tone_sink.h"

namespace spin {

struct TimelineSettings {
  double until = 60.0;  // virtual seconds; the run ends there
  double clockStart = kDefaultClockStart;
  double clockStep = kDefaultClockStep;
  std::vector<ScriptedKey> keys;  // in time order
  bool keepsTones = false;        // every tone kept, for a sound file
};

struct Timeline {
  // observer (may be nullptr) is told whenever time moves on.
  explicit Timeline(TimelineSettings settings, TimeObserver* observer = nullptr)
      : time(settings.until, observer),
        clock(time, settings.clockStart, settings.clockStep),
        keyboard(time, std::move(settings.keys)),
        tones(time, settings.keepsTones),
        presenter(time) {}

  VirtualTime time;
  VirtualClock clock;
  ScriptedKeyboard keyboard;
  VirtualToneSink tones;
  VirtualPresenter presenter;
};

}  // namespace spin
