/*
 * Carries one run from the command tail to the exit banner; the options are parsed first because
 * they choose the help path, the display mode and the intro.
 */
#include "saver/run_saver.h"

#include "saver/frame_loop.h"
#include "saver/intro.h"
#include "saver/saver_run.h"
#include "saver/screens.h"

namespace spin {

void runSaver(Platform& platform, const ProgramTraits& traits, Feature& feature) {
  SaverRun run(platform, traits, feature);
  run.commandTail = platform.system.commandTail();
  run.options = parseOptions(run.commandTail);

  if (run.options.showHelp) {
    showHelpScreen(run);  // ends the program
    return;
  }
  setUpDisplay(run);
  if (!run.options.skipIntro) showIntro(run);
  feature.afterIntro(run);
  initTrail(run);
  // Without sliding the frames skip stepSlideTable, so the table needs no start levels.
  if (run.options.colourSliding) resetSlideTable(run);
  runFrameLoop(run);
  showExitScreen(run);
  platform.system.endProgram();
}

}  // namespace spin
