#pragma once
// Requests from outside the program to end it: SIGTERM, SIGINT and SIGHUP (a
// closed terminal). A handler only notes the request; the kernel's loop, a
// message box waiting for its click and a long call into the scripts look for
// it, so that the game ends the way its close box ends it, saving first.
namespace port::os {

// Installs the handlers of the three signals, for the rest of the process;
// a signal the program was started with ignored (nohup) stays ignored. The
// program calls it first thing; tests ask through RequestTermination.
void HandleTerminationSignals();

// How many requests came so far; a wait or a call that began before a
// request sees the count grow.
unsigned TerminationRequests();
// The signal of the latest request; 0 while none came.
int TerminationSignal();
// What the handlers do (safe inside a signal handler once the handlers are
// installed, or once this was called from ordinary code).
void RequestTermination(int signal);
// Forgets every request (tests).
void ForgetTerminationRequests();
// A descriptor that polls readable from the first request on, for waits
// that sleep in poll(); never read it.
int TerminationWakeDescriptor();

}  // namespace port::os
