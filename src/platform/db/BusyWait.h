#pragma once
#include <QString>
#include <functional>

struct sqlite3;

namespace db {

// A statement that finds another workstation's save holding the database waits
// for it, up to the connection's command time-out. The window is told when such a
// wait starts and when it ends, so that it can say so instead of seeming frozen.
using BusyObserver = std::function<void(bool waiting)>;
// Sets the observer (one for the program); returns the one set before.
BusyObserver setBusyObserver(BusyObserver observer);

// Makes an embedded connection wait for locks this way; `timeoutSeconds` is read
// at every wait (0 or less: no limit).
void installBusyHandler(sqlite3* handle, const int* timeoutSeconds);

// Starts a wait outside SQLite's own (the folder's writer lock): the window is
// told as for a lock of SQLite's.
void startBusyWait();

// Ends a wait that a statement started (a no-op when none did).
void endBusyWait();

// The error of a statement that gave up waiting: says the database is busy and to
// try again, followed by the backend's description.
QString busyErrorText(const QString& description);

} // namespace db
