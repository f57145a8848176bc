/*
 * Builds a second platform over an existing one: each service is wrapped in a tracing counterpart,
 * and platform_, initialised last, refers to those wrappers.
 */
#include "machine/trace/traced_platform.h"

namespace spin {

TracedPlatform::TracedPlatform(Platform& inner, TraceSink& sink)
    : writer_(sink),
      display_(inner.display, writer_),
      keyboard_(inner.keyboard, writer_),
      clock_(inner.clock, writer_),
      random_(inner.random, writer_),
      music_(inner.music, writer_),
      system_(inner.system, writer_),
      presenter_(inner.presenter, writer_),
      platform_{display_, keyboard_, clock_, random_, music_, system_, presenter_} {}

}  // namespace spin
