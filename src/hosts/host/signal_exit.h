// Ending a run on SIGINT, SIGTERM or SIGHUP: a watching thread only notes
// the signal; the host checks the note where the program waits or time
// passes and ends the program there, so the screen is put back and every
// output is finished, and the process then ends by that signal.
#pragma once

#include <string_view>

namespace spin {

// Starts the watch (not on SIGHUP when it is ignored, as under nohup), and
// the clean-up on every other signal that ends the process. Call it before
// the host starts any thread. A repeat while the outputs are finished is
// noted on standard error and ignored; a third within a short time ends
// the process at once, the unfinished outputs removed.
void installExitSignals(std::string_view programName);
// The exit status the noted signal asks for (128 + its number), or 0.
int exitSignalStatus();
// Throws ProgramExit with that status once a signal has been noted.
void throwIfExitSignalled();
// Once the host is closed: ends the process by the noted signal, so that
// its parent sees how it ended (the shell still shows 128 + the number);
// returns when none was noted. Not for a signal handler.
void endByNotedSignal();

}  // namespace spin
