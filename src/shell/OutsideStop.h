#pragma once
#include <functional>

// A stop asked of the program from outside: SIGTERM (a shutdown, a log-out of
// the desktop, `kill`) or SIGHUP (the terminal it was started from closed).
namespace OutsideStop {

// From now on SIGTERM and SIGHUP are taken from the event loop, which calls
// `stop` with the signal. A later call only replaces `stop`.
void install(std::function<void(int signal)> stop);

// The program's end on such a stop, as E&xit ends it. Nobody can be asked
// anything then: what is typed and not saved is lost, as at a power cut.
// - A save under way (the session's connection in a transaction) cannot be
//   finished: the program stops at once, as at a power cut; the next start
//   rolls back what the save had written and says that the program did not end
//   normally.
// - The main window at work, no dialog waiting for an answer: E&xit.
// - A dialog waiting for an answer (the log-in's among them), whose code cannot
//   go on without one: the program ends where it is, its instance lock
//   released as E&xit releases it, so that the next start sees a normal end.
void endProgram(int signal);

} // namespace OutsideStop
