// Ending a live run on SIGINT, SIGTERM or SIGHUP: the handler only notes the
// signal; the services check the note at their waits and end the program
// there, so the host can still tidy up the screen.
#pragma once

namespace spin {

// Installs the handlers (SIGHUP too when withHangup). A second signal of
// the same kind kills the process as usual.
void installExitSignals(bool withHangup);
// The exit status the noted signal asks for (128 + its number), or 0.
int exitSignalStatus();
// Throws ProgramExit with that status once a signal has been noted.
void throwIfExitSignalled();

}  // namespace spin
