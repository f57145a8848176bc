// A platform whose services all write to one trace: any host builds one
// over its own services when tracing is on, and hands out platform().
#pragma once

#include "machine/trace/tracing_display.h"
#include "machine/trace/tracing_services.h"
#include "services/platform.h"

namespace spin {

class TracedPlatform {
 public:
  TracedPlatform(Platform& inner, TraceSink& sink);
  TracedPlatform(const TracedPlatform&) = delete;
  TracedPlatform& operator=(const TracedPlatform&) = delete;

  Platform& platform() { return platform_; }

 private:
  TraceWriter writer_;
  TracingDisplay display_;
  TracingKeyboard keyboard_;
  TracingClock clock_;
  TracingRandom random_;
  TracingMusic music_;
  TracingSystem system_;
  TracingPresenter presenter_;
  Platform platform_;
};

}  // namespace spin
