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
class WriteLock {
public:
    explicit WriteLock(const QString& dataDir, const QString& permissionsOf = QString());
    ~WriteLock();
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;

    // Waits up to `timeoutMs` (< 0: for ever); throws db::DbError when it runs out.
    void lock(int timeoutMs);
    bool tryLock();
    void unlock();
    bool isLocked() const { return m_depth > 0; }

    static QString fileIn(const QString& dataDir);

private:
    bool open();
    QString m_path;
    QString m_permissionsOf;
    int m_fd = -1;
    int m_depth = 0;
};

} // namespace db
