/*
 * Tracks one busy wait at a time in state shared by SQLite's busy handler and the explicit start
 * and end calls, telling the observer when waiting starts and ends. onBusy retries until the
 * timeout passes.
 */
#include "BusyWait.h"
#include <QElapsedTimer>
#include <sqlite3.h>

namespace db {

namespace {

BusyObserver& observer()
{
    static BusyObserver o;
    return o;
}

// Everything runs on the one user-interface thread: one wait at a time.
bool g_waiting = false;
QElapsedTimer g_since;

int onBusy(void* data, int count)
{
    // Read through the pointer on each call, so a later setCommandTimeout takes effect at once.
    const int timeoutSeconds = *static_cast<const int*>(data);
    // The clock restarts for each new lock wait (count 0).
    if (count == 0 || !g_waiting) {
        g_since.start();
        if (!g_waiting) {
            g_waiting = true;
            if (observer())
                observer()(true);
        }
    }
    // With 30 seconds, it gives up after 30000 ms; 0 never does.
    if (timeoutSeconds > 0 && g_since.elapsed() >= qint64(timeoutSeconds) * 1000)
        return 0;   // give up: the statement fails as busy
    // The first 20 retries sleep 5 ms, later ones 25 ms.
    sqlite3_sleep(count < 20 ? 5 : 25);
    return 1;
}

} // namespace

BusyObserver setBusyObserver(BusyObserver o)
{
    // The previous observer is returned so the caller can put it back.
    BusyObserver before = std::move(observer());
    observer() = std::move(o);
    return before;
}

void installBusyHandler(sqlite3* handle, const int* timeoutSeconds)
{
    sqlite3_busy_handler(handle, &onBusy, const_cast<int*>(timeoutSeconds));
}

void startBusyWait()
{
    if (g_waiting)
        return;
    g_waiting = true;
    g_since.start();
    if (observer())
        observer()(true);
}

void endBusyWait()
{
    if (!g_waiting)
        return;
    g_waiting = false;
    if (observer())
        observer()(false);
}

QString busyErrorText(const QString& description)
{
    return QStringLiteral("The database is busy with another workstation's work. Please try again. ") + description;
}

} // namespace db
