// X errors as codes to check rather than messages that end the program:
// Xlib reports errors to one process-wide handler that takes no context,
// so the last code is kept there; only the program's thread talks to X.
#pragma once

struct _XDisplay;

namespace spin {

// Sends every error on any connection to the note below.
void noteXErrors();
// Sends what is queued on display and returns the error it caused, if
// any (0 for none), clearing the note.
int syncAndTakeXError(_XDisplay* display);
// The error noted last, without clearing it.
int lastXError();
// The error noted last (0 for none), clearing the note; what is queued
// is not sent.
int takeXError();

// What ends the program when the connection to the X server is lost (a
// killed server, XKillClient): end(context, display name) is called in
// place of Xlib's own message and exit, and must not return (the
// connection is unusable). One at a time, for every connection; nullptr
// puts Xlib's own back.
using LostXConnection = void (*)(void* context, const char* displayName);
void onLostXConnection(LostXConnection end, void* context);

}  // namespace spin
