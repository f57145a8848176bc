#include "frame/intro.h"

namespace spin {

void showIntro(SaverRun&) {}

}  // namespace spin
