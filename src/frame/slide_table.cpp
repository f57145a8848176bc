/*
 * Both slide-table calls have empty bodies, so neither touches the run.
 */
#include "frame/slide_table.h"

#include "frame/saver_run.h"

namespace spin {

void resetSlideTable(SaverRun&) {}
void stepSlideTable(SaverRun&) {}

}  // namespace spin
