// Ending a run on SIGINT, SIGTERM or SIGHUP: a watching thread only notes
// the signal; the host checks the note where the program waits or time
// passes and ends the program there, so the screen is put back and every
// output is finished, and the run then ends with the signal's status.
#pragma once

namespace spin {

// Starts the watch (not on SIGHUP when it is ignored, as under nohup).
// Call it before the host starts any thread. A second signal ends the
// process at once.
void installExitSignals();
// The exit status the noted signal asks for (128 + its number), or 0.
int exitSignalStatus();
// Throws ProgramExit with that status once a signal has been noted.
void throwIfExitSignalled();

}  // namespace spin
