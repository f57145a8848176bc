// What is undone even when the process ends at once: the output files
// not yet finished are removed and the user's screen is put back. Every
// call here is safe in a signal handler.
#pragma once

namespace spin {

// Notes a file written under a temporary name, to be removed on a sudden
// end. Returns a ticket for forgetTemporaryFile, or -1 when the list is
// full or the name too long (then only the usual removal applies).
int noteTemporaryFile(const char* path);
// The file was renamed into place or removed; -1 is ignored.
void forgetTemporaryFile(int ticket);
// What puts the user's screen back (one at a time; nullptr for none). It
// must be safe in a signal handler and harmless when called twice.
void noteScreenRestorer(void (*restore)());

// Removes the noted files and puts the screen back.
void runLastResorts();
// Runs the last resorts, then ends the process by signal number with its
// default action, as if the program had never handled it.
[[noreturn]] void endBySignal(int number);

// Every signal whose default action ends the process, other than the exit
// signals, runs the last resorts first and then takes its earlier course;
// one ignored when the program started stays ignored.
void installLastResortsOnFatalSignals();

}  // namespace spin
