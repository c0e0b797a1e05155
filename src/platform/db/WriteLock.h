#pragma once
#include <QString>

namespace db {

// Serialises the writers of one embedded data folder, across the program's
// processes and connections (an flock on a file beside the databases). A
// transaction holds it from BEGIN to its end and a single write outside one for
// its statement, so SQLite's own locks are taken only on the files a transaction
// reads or changes and a lock upgrade never meets another writer: a second
// writer waits here instead of failing. It counts nested takes.
//
// The lock file takes the permissions, owner group included, of `permissionsOf`
// (the main database file): every user who may write the databases may open it,
// whatever the umask of the process that made it.
//
// Writers are served in the order they came: a writer draws a ticket (a counter
// in the lock file) and marks it with a lock on a byte of its own, which the
// system drops when its process ends; it takes the lock only when no earlier
// ticket is marked. A writer that has just let go cannot take it again before
// the ones already waiting, and none of them gives up while the ones ahead of
// it are being served in turn.
//
// The holder marks the lock file while it holds the lock and clears the mark as
// it lets go, so the next holder knows when the one before it ended holding
// it: a process killed in the middle of a save, which may have left a
// super-journal behind (see SuperJournals.h).
class WriteLock {
public:
    explicit WriteLock(const QString& dataDir, const QString& permissionsOf = QString());
    ~WriteLock();
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;

    // Waits in turn; throws db::DbError when the writer ahead keeps the lock for
    // `timeoutMs` (< 0: for ever) without letting the queue move.
    void lock(int timeoutMs);
    // Takes the lock only when it is free and nobody waits for it.
    bool tryLock();
    void unlock();
    bool isLocked() const { return m_depth > 0; }
    // Taken from a holder that ended while it held the lock (valid while held).
    bool lastHolderDied() const { return m_lastHolderDied; }

    static QString fileIn(const QString& dataDir);

private:
    bool open();
    bool drawTicket();
    void dropTicket();
    void taken();
    void markHeld(bool held);
    QString m_path;
    QString m_permissionsOf;
    int m_fd = -1;
    int m_depth = 0;
    qint64 m_ticket = -1; // the ticket this lock holds marked, while it waits or holds
    bool m_lastHolderDied = false;
};

// Gives the file `path` the mode and group of the file `like`, as the lock file
// takes them (done only by the file's owner; a failure leaves it as it is).
void takePermissionsOf(const QString& path, const QString& like);

} // namespace db
