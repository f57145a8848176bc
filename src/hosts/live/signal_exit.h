// Ending a live run on SIGINT, SIGTERM or SIGHUP: a watching thread only
// notes the signal; the services check the note at their waits and end the
// program there, so the host can still tidy up the screen.
#pragma once

namespace spin {

// Starts the watch (SIGHUP too when withHangup). Call it before the host
// starts any thread. A second signal ends the process at once.
void installExitSignals(bool withHangup);
// The exit status the noted signal asks for (128 + its number), or 0.
int exitSignalStatus();
// Throws ProgramExit with that status once a signal has been noted.
void throwIfExitSignalled();

}  // namespace spin
