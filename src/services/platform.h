// The services a program runs on, as one bundle of references.
#pragma once

#include "services/clock.h"
#include "services/display.h"
#include "services/keyboard.h"
#include "services/music.h"
#include "services/presenter.h"
#include "services/random.h"
#include "services/system.h"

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

// A program: runs on the services until it ends.
using ProgramMain = void (*)(Platform&);

}  // namespace spin
