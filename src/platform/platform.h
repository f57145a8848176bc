// The services a program runs on, as one bundle of references.
#pragma once

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/music.h"
#include "platform/presenter.h"
#include "platform/random.h"
#include "platform/system.h"

namespace spin {

struct Platform {
  Display& display;
  Keyboard& keyboard;
  Clock& clock;
  Random& random;
  Music& music;
  System& system;
  Presenter& presenter;
};

}  // namespace spin
