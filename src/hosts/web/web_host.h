// The host that shows a program on the web page: the canvas, the page's
// keys, Web Audio, and frames paced by the browser's animation frames; or,
// with the fixed-time settings, the headless host's virtual time line.
#pragma once

#include "hosts/web/web_settings.h"
#include "services/platform.h"

namespace spin {

// Runs the program on the page until it ends; returns its exit status.
int runOnWebPage(const WebSettings& settings, ProgramMain program);

}  // namespace spin
