#include "saver/run_saver.h"

#include "saver/frame_loop.h"
#include "saver/intro.h"
#include "saver/saver_run.h"
#include "saver/screens.h"

namespace spin {

void runSaver(Platform& platform, const ProgramTraits& traits, FrameVariant& variant) {
  SaverRun run(platform, traits, variant);
  run.options = parseOptions(platform.system.commandTail());
  if (!traits.hasMelodyOption) run.options.melody = 0;

  if (run.options.showHelp == 1) {
    showHelpScreen(run);  // ends the program
    return;
  }
  setUpDisplay(run);
  if (run.options.skipIntro == 0) showIntro(run);
  if (run.options.melody == 1) variant.startMelody(run);
  initTrail(run);
  if (run.options.colourSliding == 1) resetSlideTable(run);
  runFrameLoop(run);
  showExitScreen(run);
  platform.system.endProgram();
}

}  // namespace spin
